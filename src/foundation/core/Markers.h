#pragma once
// Marker components that scenes place on objects; they carry no state and no behaviour.

#include "engine/core/Object.h"

class Lock : public Component {};
class CostField : public Component {};

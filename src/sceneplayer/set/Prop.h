#pragma once
// Marks an object of a set as a prop.

#include "engine/core/Object.h"

class Prop : public Component {};

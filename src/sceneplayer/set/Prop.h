#pragma once
// Marks an object of a set as a prop; registered under the name "Prop", which the engine's field
// markers already take in C++.

#include "engine/core/Object.h"

class SetProp : public Component {};

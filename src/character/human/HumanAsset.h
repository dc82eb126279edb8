#pragma once
// Shares one character between screens and scene objects. A character whose object was destroyed
// counts as none, so setting none after it raises nothing.

#include "character/human/Human.h"
#include "character/items/EquippableItemAsset.h"

class HumanAsset : public ValueHolderAsset<Ref<Human>> {};

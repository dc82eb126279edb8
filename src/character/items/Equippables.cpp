/*
 * Names the trouser-tuck blend shape for a shoe type and registers fields of shoes and hats for
 * reflection.
 */
#include "character/items/Equippables.h"

const char* ShoeBlendShapeName(EShoeType type) {
    switch (type) {
    case EShoeType::LowTop: return "LowTop";
    case EShoeType::HighTop: return "HighTop";
    case EShoeType::Shin: return "Shin";
    case EShoeType::Knee: return "Knee";
    // None and unlisted values give an empty string, never a null pointer.
    default: return "";
    }
}

void ShoeEquippable::Describe(Type<ShoeEquippable>& t) {
    t.Field("myFootRotation", &ShoeEquippable::myFootRotation).Field("myToeRotation", &ShoeEquippable::myToeRotation);
}

void Hat::Describe(Type<Hat>& t) { t.Field("myHideHair", &Hat::myHideHair); }

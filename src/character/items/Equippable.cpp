/*
 * Turns a shoe type into a blend shape name and registers, by quoted key, the fields that hats,
 * tops and shoes take from content data.
 */
#include "character/items/Equippable.h"

std::string EShoeTypeExtensions::ToBlendShapeName(EShoeType shoeType) {
    switch (shoeType) {
    case EShoeType::LowTop: return "LowTop";
    case EShoeType::HighTop: return "HighTop";
    case EShoeType::Shin: return "Shin";
    case EShoeType::Knee: return "Knee";
    // None, and a number outside the enum, gives an empty name, so a caller has to test for that
    // before looking up a shape.
    default: return "";
    }
}

void ShoeBoneSettings::Describe(Type<ShoeBoneSettings>& t) {
    t.Streamed("upLegScale", &ShoeBoneSettings::upLegScale)
        .Streamed("footDummyAdjRotation", &ShoeBoneSettings::footDummyAdjRotation)
        .Streamed("toeDummyAdjRotation", &ShoeBoneSettings::toeDummyAdjRotation)
        .Streamed("toeDummyAdjScale", &ShoeBoneSettings::toeDummyAdjScale)
        .Streamed("heelScale", &ShoeBoneSettings::heelScale);
}

void Hat::Describe(Type<Hat>& t) { t.Streamed("myHatType", &Hat::myHatType).Streamed("myHideHair", &Hat::myHideHair); }

void Top::Describe(Type<Top>& t) { t.Streamed("myHasAdditionalBones", &Top::myHasAdditionalBones); }

void ShoeEquippable::Describe(Type<ShoeEquippable>& t) {
    // The bone settings go in as one nested value, whose own keys ShoeBoneSettings::Describe
    // lists.
    t.Streamed("myShoeType", &ShoeEquippable::myShoeType).Streamed("myBoneSettings", &ShoeEquippable::myBoneSettings);
}

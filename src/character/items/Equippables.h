#pragma once
// What a garment template tells the character beyond its mesh: how shoes sit (the trouser tuck they
// need and how they pitch the foot) and how a hat meets the hair.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

/// The trouser tuck a pair of shoes needs; each but None names the top's and bottom's blend shape.
enum class EShoeType { None = 0, LowTop = 1, HighTop = 2, Shin = 3, Knee = 4 };
const char* ShoeBlendShapeName(EShoeType type);

class ShoeEquippable : public Component {
public:
    EShoeType myShoeType = EShoeType::None;
    Vec3 myFootRotation{0}; // degrees added to the foot's rest pose (heels)
    Vec3 myToeRotation{0};
    EShoeType ShoeType() const { return myShoeType; }
    static void Describe(Type<ShoeEquippable>& type);
};

enum class EHatType { None = 0, Rimmed = 1, FullCoverage = 2, ExposedCrown = 3 };

class Hat : public Component {
public:
    EHatType myHatType = EHatType::None;
    bool myHideHair = false;
    static void Describe(Type<Hat>& type);
};

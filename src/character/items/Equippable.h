#pragma once
// The components that ride on the object templates of worn things: what kind of hat a hat is and
// whether it hides the hair, whether a top brings bones of its own, and how a pair of shoes bends
// the feet. The character reads them when it puts the piece on; they do nothing by themselves.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>

enum class EShoeType { None = 0, LowTop = 1, HighTop = 2, Shin = 3, Knee = 4 };
enum class EHatType { None = 0, Rimmed = 1, FullCoverage = 2, ExposedCrown = 3 };

namespace EShoeTypeExtensions {
/// The blend shape of top and bottom meshes that makes room for shoes of this type; empty for None.
std::string ToBlendShapeName(EShoeType shoeType);
} // namespace EShoeTypeExtensions

/// How a pair of shoes bends the feet (angles in degrees).
struct ShoeBoneSettings {
    Vec3 upLegScale{1};
    Vec3 footDummyAdjRotation{0};
    Vec3 toeDummyAdjRotation{0};
    Vec3 toeDummyAdjScale{1};
    Vec3 heelScale{1};

    static void Describe(Type<ShoeBoneSettings>& type);
};

class Equippable : public Component {
public:
    static void Describe(Type<Equippable>&) {}
};

class Hat : public Equippable {
public:
    EHatType myHatType = EHatType::None;
    bool myHideHair = false;

    EHatType HatType() const { return myHatType; }
    bool HideHair() const { return myHideHair; }
    static void Describe(Type<Hat>& type);
};

class Top : public Equippable {
public:
    bool myHasAdditionalBones = false;

    bool HasAdditionalBones() const { return myHasAdditionalBones; }
    static void Describe(Type<Top>& type);
};

class ShoeEquippable : public Equippable {
public:
    EShoeType myShoeType = EShoeType::None;
    ShoeBoneSettings myBoneSettings;

    EShoeType ShoeType() const { return myShoeType; }
    const ShoeBoneSettings& BoneSettings() const { return myBoneSettings; }
    static void Describe(Type<ShoeEquippable>& type);
};

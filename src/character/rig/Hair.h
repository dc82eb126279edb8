#pragma once
// On the root of every hair object: finds the hair's mesh and spring chains when the hair is put on,
// and bends the hair to fit under a hat (three blend shapes, one per kind of hat) while switching its
// jiggle bones to the set that suits that hat.

#include "character/items/Equippable.h"

#include <vector>

class SpringCollider;
class SpringManager;
class SpringReset;
namespace gfx {
class SkinnedMeshRenderer;
}

struct HairJiggleboneSet {
    EHatType hatType = EHatType::None;
    std::vector<Ref<Object>> jigglebones;
};

class Hair : public Equippable {
public:
    static constexpr const char* BLENDSHAPE_RIMMEDHAT = "RimmedHat";
    static constexpr const char* BLENDSHAPE_FULLCOVERAGE = "FullCoverage";
    static constexpr const char* BLENDSHAPE_EXPOSEDCROWN = "ExposedCrown";

    std::vector<Ref<Object>> myJigglebones;
    std::vector<HairJiggleboneSet> myJiggleboneSets;

    void Init(const std::vector<Ref<SpringCollider>>& springColliders);
    void ResetSimulation();
    void SetHatType(EHatType hatType);

    const Ref<gfx::SkinnedMeshRenderer>& Renderer() const { return mySkinnedMeshRenderer; }
    static void Describe(Type<Hair>& type);

private:
    Ref<gfx::SkinnedMeshRenderer> mySkinnedMeshRenderer;
    int myRimmedHatIndex = -1, myFullCoverageIndex = -1, myExposedCrownIndex = -1;
    std::vector<Ref<SpringManager>> mySpringManagers;
    Ref<SpringReset> mySpringReset;
};

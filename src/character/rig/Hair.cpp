/*
 * Init gathers what the other methods work on: the renderer, the blend shape indexes, the spring
 * managers and a SpringReset added to the root. It therefore has to run before SetHatType can bend
 * the mesh or ResetSimulation can have an effect; until then both skip the missing parts.
 */
#include "character/rig/Hair.h"

#include "character/rig/Springs.h"
#include "engine/render/SkinnedMeshRenderer.h"

void Hair::Describe(Type<Hair>& t) { t.Field("myJigglebones", &Hair::myJigglebones); }

void Hair::Init(const std::vector<Ref<SpringCollider>>& springColliders) {
    mySkinnedMeshRenderer = GetObject().GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    if (mySkinnedMeshRenderer && mySkinnedMeshRenderer->SharedMesh()) {
        const auto& mesh = *mySkinnedMeshRenderer->SharedMesh();
        myRimmedHatIndex = mesh.BlendShapeIndex(BLENDSHAPE_RIMMEDHAT);
        myFullCoverageIndex = mesh.BlendShapeIndex(BLENDSHAPE_FULLCOVERAGE);
        myExposedCrownIndex = mesh.BlendShapeIndex(BLENDSHAPE_EXPOSEDCROWN);
    }
    mySpringManagers = GetObject().GetComponentsInChildren<SpringManager>(true);
    for (auto& manager : mySpringManagers) {
        // SpringManager copies this list to its bones when it applies its settings, so it is set
        // before the manager is initialised.
        manager->myColliders = springColliders;
        manager->Init();
    }
    mySpringReset = GetObject().AddComponent<SpringReset>();
}

void Hair::ResetSimulation() {
    if (mySpringReset) mySpringReset->ResetSimulation();
}

void Hair::SetHatType(EHatType hatType) {
    if (mySkinnedMeshRenderer) {
        auto set = [&](int index, EHatType type) {
            // The index is still -1 when Init found no mesh.
            if (index >= 0) mySkinnedMeshRenderer->SetBlendShapeWeight(index, hatType == type ? 100.f : 0.f);
        };
        set(myRimmedHatIndex, EHatType::Rimmed);
        set(myFullCoverageIndex, EHatType::FullCoverage);
        set(myExposedCrownIndex, EHatType::ExposedCrown);
    }
    // Everything goes off before the matching sets go on, so a bone shared by two sets ends up
    // active. Only members of myJigglebones are switched off, so that list should hold the bones
    // of every set.
    for (auto& bone : myJigglebones)
        if (bone) bone->SetActive(false);
    for (auto& set : myJiggleboneSets)
        if (set.hatType == hatType)
            for (auto& bone : set.jigglebones)
                if (bone) bone->SetActive(true);
}

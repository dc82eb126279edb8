#pragma once
// A developer's tool: marks the vertices of a garment that touch the given colliders, red where a
// vertex lies on or inside a collider and black elsewhere, in the renderer's own copy of its mesh.
// It helped find where cloth should be pinned to the body.

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <vector>

class MeshVertexColorAlpha : public Component {
public:
    /// Nearer than this to a collider counts as touching it.
    static constexpr float TOUCH_DISTANCE = 0.001f;

    std::vector<Ref<phys::Collider>> clothingCollider;
    Ref<gfx::SkinnedMeshRenderer> skinnedMeshRenderer;

    /// Colours a copy of the renderer's mesh and gives it to the renderer; once, when first active.
    void Start() override;

    static void Describe(Type<MeshVertexColorAlpha>& type);
};

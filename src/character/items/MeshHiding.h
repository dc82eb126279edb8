#pragma once
// Trims a skinned mesh where a garment's collider covers it: when the component starts, every
// triangle with a vertex inside the collider's world box is left out of a private copy of the mesh.
// The shared mesh asset stays whole. Both references are set in the content.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace gfx {
class SkinnedMeshRenderer;
}
namespace phys {
class Collider;
}

class MeshHiding : public Component {
public:
    Ref<phys::Collider> clothingCollider;
    Ref<gfx::SkinnedMeshRenderer> skinnedMeshRenderer;

    void Start() override;

    static void Describe(Type<MeshHiding>& type);
};

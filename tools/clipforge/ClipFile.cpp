/*
 * Turns an acted clip into a glTF model in memory and saves it: the adult rig's bones at rest, a
 * tiny head mesh that carries the face shape names, and a copy of the clip.
 */
#include "ClipFile.h"

#include "Rig.h"
#include "Stance.h"

namespace clipforge {

anim::GltfModel ClipModel(const anim::Clip& clip) {
    const forge::Rig& rig = forge::Rig::Adult();
    anim::GltfModel m;
    for (auto& b : rig.Bones()) {
        anim::GltfNode n;
        n.name = b.name;
        n.parent = b.parent;
        n.position = b.localPosition;
        n.rotation = b.localRotation;
        // Nodes keep the rig's bone order, so the copied parent indices stay right; anything extra
        // must come after the bones.
        m.nodes.push_back(n);
    }
    // The head's face shapes travel by name: a single triangle stands in for the head's mesh.
    anim::GltfNode head;
    head.name = "Head";
    m.nodes.push_back(head);
    auto mesh = std::make_shared<gfx::Mesh>();
    mesh->positions = {Vec3(0), Vec3(0, .01f, 0), Vec3(.01f, 0, 0)};
    mesh->normals = {Vec3(0, 0, 1), Vec3(0, 0, 1), Vec3(0, 0, 1)};
    mesh->indices = {0, 1, 2};
    mesh->subMeshes = {{0, 3}};
    // Three zero offsets, one for each vertex: the shapes move nothing here.
    for (auto& name : FaceShapes()) mesh->blendShapes.push_back({name, std::vector<Vec3>(3, Vec3(0)), {}, {}});
    // The head was pushed last, so the last index is its node.
    m.AddMesh(mesh, int(m.nodes.size()) - 1);
    m.clips.push_back(std::make_shared<anim::Clip>(clip));
    return m;
}

void WriteClip(const anim::Clip& clip, const std::string& path) { anim::SaveGltf(ClipModel(clip), path); }

} // namespace clipforge

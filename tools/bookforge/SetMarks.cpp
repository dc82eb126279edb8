/*
 * Combines a set's JSON with its glTF model to produce placements in world space. ReadSetMarks
 * takes the order from the JSON and the positions from the model; ReadSetObstacles accepts such
 * marks to drop the boxes around them. Each loads the model afresh, and a caught exception becomes
 * an empty result.
 */
#include "SetMarks.h"

#include "engine/animation/GltfModel.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"

#include <exception>

namespace bookforge {

std::vector<SetMark> ReadSetMarks(const std::string& dataFolder, const std::string& set, std::string& error) {
    const std::string base = dataFolder + "/Sets/" + set + "/" + set;
    auto text = io::Path::ReadFile(base + ".json");
    auto dressing = text ? io::ParseJson(*text, &error) : std::nullopt;
    if (!dressing || !dressing->is_object()) {
        // Keeps a message that is already there, such as the parser's.
        if (error.empty()) error = "cannot read " + set + ".json";
        return {};
    }
    std::vector<SetMark> marks;
    try {
        anim::GltfModel model = anim::LoadGltf(base + ".glb");
        const Json& paths = (*dressing)["Set"].at("myCharacterMarks");
        for (const Json& path : paths) {
            std::string object = path.get<std::string>();
            // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is
            // the name.
            SetMark mark{object.substr(object.rfind('/') + 1)};
            int node = model.FindNode(mark.name);
            // One missing node discards the marks gathered so far; callers never get a partial
            // list.
            if (node < 0) {
                error = set + " lists the mark " + object + " that its model lacks";
                return {};
            }
            // The mark's world placement: its own, then each parent's in turn up to the root.
            for (int n = node; n >= 0; n = model.nodes[n].parent) {
                const anim::GltfNode& at = model.nodes[n];
                // Scale, then rotation, then offset: a mark at x 1 under a parent at x 10 with
                // scale 2 lands at 12.
                mark.position = at.position + at.rotation * (at.scale * mark.position);
                mark.rotation = at.rotation * mark.rotation;
            }
            marks.push_back(std::move(mark));
        }
    } catch (const std::exception& e) {
        error = set + ": " + e.what();
        return {};
    }
    return marks;
}

std::vector<SetBox> ReadSetObstacles(const std::string& dataFolder, const std::string& set,
                                     const std::vector<SetMark>& marks, bool* roofed) {
    std::vector<SetBox> boxes;
    try {
        anim::GltfModel model = anim::LoadGltf(dataFolder + "/Sets/" + set + "/" + set + ".glb");
        if (roofed) *roofed = model.FindNode("Ceiling") >= 0;
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const anim::GltfNode& node = model.nodes[i];
            if (node.mesh < 0 || !model.meshes[size_t(node.mesh)]) continue;
            Mat4 world(1);
            bool scenery = true;
            for (int n = int(i); n >= 0; n = model.nodes[size_t(n)].parent) {
                const anim::GltfNode& at = model.nodes[size_t(n)];
                world = math::TRS(at.position, at.rotation, at.scale) * world;
                // Ancestors are tested too, so one named group removes its whole subtree.
                for (const char* skip : {"Skybox", "BackgroundCards", "CharacterMarks"})
                    if (at.name == skip) scenery = false;
            }
            if (!scenery) continue;
            // Starts inside out so the first vertex sets both corners; a mesh without vertices
            // keeps a negative height and is dropped as flat.
            SetBox box{node.name, Vec3(1e9f), Vec3(-1e9f)};
            for (const Vec3& p : model.meshes[size_t(node.mesh)]->positions) {
                Vec3 w = Vec3(world * Vec4(p, 1));
                box.min = glm::min(box.min, w);
                box.max = glm::max(box.max, w);
            }
            if (box.max.y - box.min.y < 0.3f) continue; // flat: floors, rugs, paths
            bool underfoot = false;
            // Height is ignored: a mark strictly inside the x and z extent drops the box.
            for (const SetMark& m : marks)
                underfoot = underfoot || (m.position.x > box.min.x && m.position.x < box.max.x &&
                                          m.position.z > box.min.z && m.position.z < box.max.z);
            if (!underfoot) boxes.push_back(box);
        }
    } catch (const std::exception&) {
        return {};
    }
    return boxes;
}

} // namespace bookforge

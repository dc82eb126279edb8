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
        if (error.empty()) error = "cannot read " + set + ".json";
        return {};
    }
    std::vector<SetMark> marks;
    try {
        anim::GltfModel model = anim::LoadGltf(base + ".glb");
        const Json& paths = (*dressing)["Set"].at("myCharacterMarks");
        for (const Json& path : paths) {
            std::string object = path.get<std::string>();
            SetMark mark{object.substr(object.rfind('/') + 1)};
            int node = model.FindNode(mark.name);
            if (node < 0) {
                error = set + " lists the mark " + object + " that its model lacks";
                return {};
            }
            // The mark's world placement: its own, then each parent's in turn up to the root.
            for (int n = node; n >= 0; n = model.nodes[n].parent) {
                const anim::GltfNode& at = model.nodes[n];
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

} // namespace bookforge

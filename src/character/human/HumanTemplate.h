#pragma once
// The "AdultRig" character template built in code from the generated character files: the rig from
// a body file, the body, head, facial-hair and clothing renderers sharing its bone list, the head
// bone, the spring colliders and the pregnancy origin wired into Human, and Blink, AdultRigDrivers
// and AnimatorListener on the rig. Meshes and textures are read once and shared by every character.

#include "character/human/Human.h"

#include <string>
#include <utility>

namespace anim {
class GltfModel;
}

class HumanTemplate {
public:
    struct Parts {
        std::string body = "FemaleBody01";
        std::string head = "Head_F_EyeShape01";
        std::string top = "TShirt01_F";
        std::string topTexture = "TShirt01Black";
        std::string bottom = "Jeans01_F";
        std::string bottomTexture = "Jeans01Blue";
        std::string shoes = "LowTopSneakers01_F";
        std::string shoesTexture = "LowTopSneakers01Black";
        std::string hair = "ShortHair01_F";
        /// Mesh-hide textures of the garments, by slot ("top", "bottom", "shoes").
        std::vector<std::pair<std::string, std::string>> hide = {
            {"top", "Hide_TShirt01_F"}, {"bottom", "Hide_Jeans01_F"}, {"shoes", "Hide_LowTopSneakers01_F"}};

        /// The same default look on the masculine body and head.
        static Parts Masculine() {
            return {.body = "MaleBody01",
                    .head = "Head_M_EyeShape01",
                    .top = "TShirt01_M",
                    .bottom = "Jeans01_M",
                    .shoes = "LowTopSneakers01_M",
                    .hair = "ShortHair01_M",
                    .hide = {{"top", "Hide_TShirt01_M"},
                             {"bottom", "Hide_Jeans01_M"},
                             {"shoes", "Hide_LowTopSneakers01_M"}}};
        }
    };
    /// A readable texture of a file in the folder, shared; none when it cannot be read.
    static std::shared_ptr<gfx::Texture> ReadableTexture(const std::string& charactersFolder, const std::string& name);

    /// Whether the character files are in the folder (they are made by the content build).
    static bool Available(const std::string& charactersFolder);
    /// Builds a character object; none (logged) when a file is missing or broken.
    static Ref<Object> Build(const std::string& charactersFolder, const Parts& parts,
                             const std::string& name = "Human");
    /// The mesh of a character file's first skinned node (its bone list is the rig's, in order).
    static gfx::MeshPtr TemplateMesh(const anim::GltfModel& model);
    /// A hair object from a hair file: its renderer on a "Hair" object under the character's root, its own
    /// bones under a holder on the head bone. Answers (hair, holder); throws FormatError for a bad file.
    static std::pair<Ref<Object>, Ref<Object>> AddHair(const Ref<Object>& root, const Ref<Object>& rig,
                                                       const Ref<Object>& headBone, const anim::GltfModel& model,
                                                       gfx::MaterialPtr material);
    /// Drops the shared meshes and textures.
    static void ClearCache();
};

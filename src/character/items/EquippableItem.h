#pragma once
// A catalogue item that a character wears as an object of its own: glasses, and the base of every
// piece of clothing. It names the object template per body gender and the texture that marks which
// parts of the body it covers.

#include "foundation/assets/Loadable.h"

class EquippableItem : public LoadableItem {
public:
    bool DefaultItem = false; // free: every player may wear it
    std::string AssetAddressFemale;
    std::string AssetAddressMale;
    std::string MeshHideTextureFemale;
    std::string MeshHideTextureMale;

    /// Free, a no-change entry, or every item unlocked by the build.
    virtual bool IsUnlocked() const;

    const std::string& GetAssetAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? AssetAddressFemale : AssetAddressMale;
    }
    const std::string& GetMeshHideTextureForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? MeshHideTextureFemale : MeshHideTextureMale;
    }

    static void Describe(Type<EquippableItem>& type);
};

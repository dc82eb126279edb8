#pragma once
// The catalogue items of a character's body and face: shapes, skin, colours, make-up layers, hair
// and beards. They only carry what the character loads (templates, textures, gradients, blend-shape
// names) and answer the address that suits a body or head gender.

#include "foundation/assets/Loadable.h"

#include <utility>

/// A make-up or feature layer painted into the head texture.
class TextureItem : public LoadableItem {
public:
    std::string TextureAddress;
    static void Describe(Type<TextureItem>& type);
};
class BlushItem : public TextureItem {};
class EyebrowsItem : public TextureItem {};
class EyelashesItem : public TextureItem {};
class EyelinerItem : public TextureItem {};
class EyeshadowItem : public TextureItem {};
class FrecklesItem : public TextureItem {};
class LipstickItem : public TextureItem {};

/// A colour given as a gradient asset.
class GradientColorItem : public LoadableItem {
public:
    std::string ColorAddress;
    static void Describe(Type<GradientColorItem>& type);
};
class EyeColorItem : public GradientColorItem {};
class EyebrowsColorItem : public GradientColorItem {};
class EyeshadowColorItem : public GradientColorItem {};
class HairColorItem : public GradientColorItem {};

/// A plain colour; an entry without alpha reads alpha 0.
class ColorItem : public LoadableItem {
public:
    ::Color Color{0, 0, 0, 0};
    static void Describe(Type<ColorItem>& type);
};

/// A head blend shape chosen by name.
class BlendShapeItem : public LoadableItem {
public:
    std::string BlendShapeName;
    static void Describe(Type<BlendShapeItem>& type);
};
class MouthItem : public BlendShapeItem {};
class NoseItem : public BlendShapeItem {};
class TeethItem : public BlendShapeItem {};

class BodyShapeItem : public LoadableItem {
public:
    std::string MeshAddress;
    EHumanPartGender Gender = EHumanPartGender::Feminine;
    static void Describe(Type<BodyShapeItem>& type);
};

class HeadShapeItem : public LoadableItem {
public:
    std::string BlendShapeName;
    std::string NormalAddress;
    EHumanPartGender Gender = EHumanPartGender::Feminine;
    static void Describe(Type<HeadShapeItem>& type);
};

class EyeShapeItem : public LoadableItem {
public:
    std::string FemaleMeshAddress;
    std::string FemaleNormalAddress;
    std::string MaleMeshAddress;
    std::string MaleNormalAddress;
    /// (head template, normal map) for a head gender.
    std::pair<std::string, std::string> GetAssetAddressesForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? std::pair{FemaleMeshAddress, FemaleNormalAddress}
                                                    : std::pair{MaleMeshAddress, MaleNormalAddress};
    }
    static void Describe(Type<EyeShapeItem>& type);
};

class FacialHairColorItem : public LoadableItem {
public:
    std::string MeshColorAddress; // gradient of the beard object
    std::string SkinColorAddress; // gradient of its stubble in the face texture
    static void Describe(Type<FacialHairColorItem>& type);
};

class FacialHairItem : public LoadableItem {
public:
    std::string AssetAddressFemale;
    std::string AssetAddressMale;
    std::string FemaleFacialHairSkinTextureAddress;
    std::string MaleFacialHairSkinTextureAddress;
    const std::string& GetAssetAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? AssetAddressFemale : AssetAddressMale;
    }
    const std::string& GetSkinTextureAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? FemaleFacialHairSkinTextureAddress
                                                    : MaleFacialHairSkinTextureAddress;
    }
    static void Describe(Type<FacialHairItem>& type);
};

class HairItem : public LoadableItem {
public:
    std::string AssetAddressFemale;
    std::string AssetAddressMale;
    std::string HairSkinTextureAddress; // hairline painted into the head texture
    const std::string& GetAssetAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? AssetAddressFemale : AssetAddressMale;
    }
    static void Describe(Type<HairItem>& type);
};

class SkintoneItem : public LoadableItem {
public:
    std::string FemaleBodyMaterialAddress;
    std::string FemaleHeadMaterialAddress;
    std::string MaleBodyMaterialAddress;
    std::string MaleHeadMaterialAddress;
    bool FreckleOverrideHue = false;
    float FreckleHueOverride = 0;
    float FreckleSaturationAdditive = 0;
    float FreckleValueAdditive = 0;
    const std::string& GetBodyMaterialAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? FemaleBodyMaterialAddress : MaleBodyMaterialAddress;
    }
    const std::string& GetHeadMaterialAddressForGender(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Feminine ? FemaleHeadMaterialAddress : MaleHeadMaterialAddress;
    }
    static void Describe(Type<SkintoneItem>& type);
};

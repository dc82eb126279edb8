/*
 * Registers the fields of the body and face items for reflection, pairing a quoted key with the
 * member that holds its value. Data is matched by the key, so a member can be renamed freely,
 * while a changed key no longer finds the stored value. Kinds without a Describe of their own,
 * such as lipstick or nose, rely on that of their base class.
 */
#include "character/items/FeatureItems.h"

void TextureItem::Describe(Type<TextureItem>& t) { t.Streamed("TextureAddress", &TextureItem::TextureAddress); }

void GradientColorItem::Describe(Type<GradientColorItem>& t) {
    t.Streamed("ColorAddress", &GradientColorItem::ColorAddress);
}

// All four channels start at 0, so an entry that leaves the key out stays fully transparent black.
void ColorItem::Describe(Type<ColorItem>& t) { t.Streamed("Color", &ColorItem::Color); }

void BlendShapeItem::Describe(Type<BlendShapeItem>& t) {
    t.Streamed("BlendShapeName", &BlendShapeItem::BlendShapeName);
}

// One entry serves one gender, unlike hair or eye shapes, which carry both sets; it counts as
// Feminine unless the data says otherwise.
void BodyShapeItem::Describe(Type<BodyShapeItem>& t) {
    t.Streamed("MeshAddress", &BodyShapeItem::MeshAddress).Streamed("Gender", &BodyShapeItem::Gender);
}

void HeadShapeItem::Describe(Type<HeadShapeItem>& t) {
    t.Streamed("BlendShapeName", &HeadShapeItem::BlendShapeName)
        .Streamed("NormalAddress", &HeadShapeItem::NormalAddress)
        .Streamed("Gender", &HeadShapeItem::Gender);
}

// GetAssetAddressesForGender hands out mesh and normal map as a pair, so both addresses of a
// gender belong together.
void EyeShapeItem::Describe(Type<EyeShapeItem>& t) {
    t.Streamed("FemaleMeshAddress", &EyeShapeItem::FemaleMeshAddress)
        .Streamed("FemaleNormalAddress", &EyeShapeItem::FemaleNormalAddress)
        .Streamed("MaleMeshAddress", &EyeShapeItem::MaleMeshAddress)
        .Streamed("MaleNormalAddress", &EyeShapeItem::MaleNormalAddress);
}

void FacialHairColorItem::Describe(Type<FacialHairColorItem>& t) {
    t.Streamed("MeshColorAddress", &FacialHairColorItem::MeshColorAddress)
        .Streamed("SkinColorAddress", &FacialHairColorItem::SkinColorAddress);
}

void FacialHairItem::Describe(Type<FacialHairItem>& t) {
    t.Streamed("AssetAddressFemale", &FacialHairItem::AssetAddressFemale)
        .Streamed("AssetAddressMale", &FacialHairItem::AssetAddressMale)
        .Streamed("FemaleFacialHairSkinTextureAddress", &FacialHairItem::FemaleFacialHairSkinTextureAddress)
        .Streamed("MaleFacialHairSkinTextureAddress", &FacialHairItem::MaleFacialHairSkinTextureAddress);
}

void HairItem::Describe(Type<HairItem>& t) {
    t.Streamed("AssetAddressFemale", &HairItem::AssetAddressFemale)
        .Streamed("AssetAddressMale", &HairItem::AssetAddressMale)
        .Streamed("HairSkinTextureAddress", &HairItem::HairSkinTextureAddress);
}

// FreckleHueOverride starts at 0, which is itself a hue, so the separate flag has to tell whether
// an override is meant.
void SkintoneItem::Describe(Type<SkintoneItem>& t) {
    t.Streamed("FemaleBodyMaterialAddress", &SkintoneItem::FemaleBodyMaterialAddress)
        .Streamed("FemaleHeadMaterialAddress", &SkintoneItem::FemaleHeadMaterialAddress)
        .Streamed("MaleBodyMaterialAddress", &SkintoneItem::MaleBodyMaterialAddress)
        .Streamed("MaleHeadMaterialAddress", &SkintoneItem::MaleHeadMaterialAddress)
        .Streamed("FreckleOverrideHue", &SkintoneItem::FreckleOverrideHue)
        .Streamed("FreckleHueOverride", &SkintoneItem::FreckleHueOverride)
        .Streamed("FreckleSaturationAdditive", &SkintoneItem::FreckleSaturationAdditive)
        .Streamed("FreckleValueAdditive", &SkintoneItem::FreckleValueAdditive);
}

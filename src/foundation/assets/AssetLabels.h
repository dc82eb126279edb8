#pragma once
// The well-known catalogue labels. Queries lower-case them, so the catalogue files hold every
// label in lower case.

namespace AssetLabels {

constexpr const char* HAT = "Hat";
constexpr const char* GLASSES = "Glasses";
constexpr const char* SHOES = "Shoes";
constexpr const char* TOP = "Top";
constexpr const char* BOTTOM = "Bottom";
constexpr const char* ONE_PIECE = "OnePiece";
constexpr const char* HAIR = "Hair";
constexpr const char* HAIR_COLOR = "HairColor";
constexpr const char* HAIR_OMBRE_COLOR = "HairOmbreColor";
constexpr const char* FACIAL_HAIR = "FacialHair";
constexpr const char* FACIAL_HAIR_COLOR = "FacialHairColor";
constexpr const char* MAKEUP = "Makeup";
constexpr const char* LIPSTICK = "Lipstick";
constexpr const char* LIPSTICK_COLOR = "LipstickColor";
constexpr const char* HEADSHAPE = "HeadShape";
constexpr const char* BODYSHAPE = "BodyShape";
constexpr const char* SKINTONE = "Skintone";
constexpr const char* EYESHAPE = "EyeShape";
constexpr const char* EYE_COLOR = "EyeColor";
constexpr const char* EYEBROWS = "Eyebrows";
constexpr const char* EYEBROW_COLOR = "EyebrowColor";
constexpr const char* EYELASHES = "Eyelashes";
constexpr const char* EYELASH_COLOR = "EyelashColor";
constexpr const char* NOSE = "Nose";
constexpr const char* MOUTH = "Mouth";
constexpr const char* TEETH = "Teeth";
constexpr const char* FRECKLES = "Freckles";
constexpr const char* BLUSH = "Blush";
constexpr const char* BLUSH_COLOR = "BlushColor";
constexpr const char* EYELINER = "Eyeliner";
constexpr const char* EYELINER_COLOR = "EyelinerColor";
constexpr const char* EYESHADOW = "Eyeshadow";
constexpr const char* EYESHADOW_COLOR = "EyeshadowColor";

} // namespace AssetLabels

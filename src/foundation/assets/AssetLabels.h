/*
 * Names the catalogue labels as compile-time constants, so that code shares one spelling of each.
 * They are plain C strings: == between two of them compares addresses, so compare the text
 * instead.
 */
#pragma once
// The well-known catalogue labels. Queries lower-case them, so the catalogue files hold every
// label in lower case.

struct AssetLabels {
    // Each of the sixteen text slots of OutfitArchive has a label here, and its default address
    // starts with that label's text, as "LipstickColorRed03" does with "LipstickColor".
    static constexpr const char* HAT = "Hat";
    static constexpr const char* GLASSES = "Glasses";
    static constexpr const char* SHOES = "Shoes";
    static constexpr const char* TOP = "Top";
    static constexpr const char* BOTTOM = "Bottom";
    static constexpr const char* ONE_PIECE = "OnePiece";
    // "Hair" is also the start of "HairColor" and "HairOmbreColor", so labels must be matched
    // whole, not by prefix.
    static constexpr const char* HAIR = "Hair";
    static constexpr const char* HAIR_COLOR = "HairColor";
    static constexpr const char* HAIR_OMBRE_COLOR = "HairOmbreColor";
    static constexpr const char* FACIAL_HAIR = "FacialHair";
    static constexpr const char* FACIAL_HAIR_COLOR = "FacialHairColor";
    static constexpr const char* MAKEUP = "Makeup";
    static constexpr const char* LIPSTICK = "Lipstick";
    static constexpr const char* LIPSTICK_COLOR = "LipstickColor";
    static constexpr const char* HEADSHAPE = "HeadShape";
    static constexpr const char* BODYSHAPE = "BodyShape";
    // Capitals differ between labels, as in "Skintone" and "HeadShape"; lower-casing gives
    // "skintone" and "headshape".
    static constexpr const char* SKINTONE = "Skintone";
    static constexpr const char* EYESHAPE = "EyeShape";
    static constexpr const char* EYE_COLOR = "EyeColor";
    static constexpr const char* EYEBROWS = "Eyebrows";
    static constexpr const char* EYEBROW_COLOR = "EyebrowColor";
    static constexpr const char* EYELASHES = "Eyelashes";
    static constexpr const char* EYELASH_COLOR = "EyelashColor";
    static constexpr const char* NOSE = "Nose";
    static constexpr const char* MOUTH = "Mouth";
    static constexpr const char* TEETH = "Teeth";
    static constexpr const char* FRECKLES = "Freckles";
    static constexpr const char* BLUSH = "Blush";
    static constexpr const char* BLUSH_COLOR = "BlushColor";
    static constexpr const char* EYELINER = "Eyeliner";
    static constexpr const char* EYELINER_COLOR = "EyelinerColor";
    static constexpr const char* EYESHADOW = "Eyeshadow";
    static constexpr const char* EYESHADOW_COLOR = "EyeshadowColor";
};

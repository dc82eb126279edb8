#pragma once
// The character record's 76 fields, in declaration order, which is also the order of the record's
// keys and of the scene-file keys. This one table drives the fields, their defaults, the
// properties, the save record, the JSON form and the clone:
// X(kind, Field, "key", DEFAULT_CONSTANT, default). IsPlayer and IsLover have no constant, and
// FLOAT_AGAIN rows share the constant of the row before them.

#define HV_HUMAN_FIELDS(TEXT, BOOL, FLOAT, FLOAT_AGAIN, VEC3, PRONOUN)                                                 \
    TEXT(Id, "id", DEFAULT_ID, "Human")                                                                                \
    TEXT(Name, "name", DEFAULT_NAME, "Human")                                                                          \
    BOOL(IsPlayer, "isplayer", false)                                                                                  \
    BOOL(IsLover, "islover", false)                                                                                    \
    PRONOUN(Pronoun, "pronoun", DEFAULT_PRONOUN, EPronoun::Nonbinary)                                                  \
    TEXT(BodyShape, "bodyshape", DEFAULT_BODYSHAPE, "FemaleBody01")                                                    \
    FLOAT(Weight, "weight", DEFAULT_WEIGHT, 0.5f)                                                                      \
    FLOAT(Pregnant, "pregnant", DEFAULT_PREGNANT, 0.f)                                                                 \
    FLOAT(BreastSize, "breastsize", DEFAULT_BREAST_SIZE, 0.5f)                                                         \
    TEXT(SkinTone, "skintone", DEFAULT_SKINTONE, "SkintoneMedium")                                                     \
    VEC3(SkinColorBalance, "skincolorbalance", DEFAULT_SKIN_COLOR_BALANCE)                                             \
    VEC3(SkinHSV, "skinhsv", DEFAULT_SKIN_COLOR_HSV)                                                                   \
    TEXT(HeadShape, "headshape", DEFAULT_HEADSHAPE, "FemaleHeadShape01")                                               \
    FLOAT(HeadSize, "headsize", DEFAULT_HEADSIZE, 0.5f)                                                                \
    FLOAT(Chubbiness, "chubbiness", DEFAULT_CHUBBINESS, 0.f)                                                           \
    FLOAT(WrinklesEyes, "wrinkleseyes", DEFAULT_WRINKLES_EYES, 0.f)                                                    \
    FLOAT(WrinklesCheeks, "wrinklescheeks", DEFAULT_WRINKLES_CHEEKS, 0.f)                                              \
    FLOAT(WrinklesForehead, "wrinklesforehead", DEFAULT_WRINKLES_FOREHEAD, 0.f)                                        \
    FLOAT(WrinklesLips, "wrinkleslips", DEFAULT_WRINKLES_LIPS, 0.f)                                                    \
    TEXT(Freckles, "freckles", DEFAULT_FRECKLES, "FrecklesNone")                                                       \
    TEXT(Eyebrows, "eyebrows", DEFAULT_EYEBROWS, "Eyebrows01")                                                         \
    TEXT(EyebrowColor, "eyebrowcolor", DEFAULT_EYEBROWCOLOR, "EyebrowColorBrown")                                      \
    TEXT(EyeShape, "eyeshape", DEFAULT_EYE_SHAPE, "EyeShape01")                                                        \
    TEXT(EyeIrisColor, "eyeiriscolor", DEFAULT_EYE_IRIS_COLOR, "EyeColorBlue")                                         \
    VEC3(EyeIrisColorHSV, "eyeiriscolorhsv", DEFAULT_EYE_IRIS_COLOR_HSV)                                               \
    FLOAT(EyeSize, "eyesize", DEFAULT_EYE_SIZE, 0.5f)                                                                  \
    FLOAT(EyeHeight, "eyeheight", DEFAULT_EYE_HEIGHT, 0.5f)                                                            \
    FLOAT(EyeWidth, "eyewidth", DEFAULT_EYE_WIDTH, 0.5f)                                                               \
    FLOAT(EyeForward, "eyeforward", DEFAULT_EYE_FORWARD, 0.f)                                                          \
    TEXT(Eyelashes, "eyelashes", DEFAULT_EYELASHES, "Eyelashes01")                                                     \
    TEXT(EyelashColor, "eyelashcolor", DEFAULT_EYELASH_COLOR, "EyelashColorBlack")                                     \
    TEXT(Nose, "nose", DEFAULT_NOSE, "Nose01")                                                                         \
    FLOAT(NoseHeight, "noseheight", DEFAULT_NOSE_HEIGHT, 0.5f)                                                         \
    FLOAT(NoseLength, "noselength", DEFAULT_NOSE_LENGTH, 0.5f)                                                         \
    FLOAT(NoseWidth, "nosewidth", DEFAULT_NOSE_WIDTH, 0.5f)                                                            \
    FLOAT(NoseBridgeForward, "nosebridgeforward", DEFAULT_NOSE_BRIDGE_FORWARD, 0.f)                                    \
    FLOAT(CheekSize, "cheeksize", DEFAULT_CHEEK_SIZE, 0.5f)                                                            \
    FLOAT(CheekHeight, "cheekheight", DEFAULT_CHEEK_HEIGHT, 0.5f)                                                      \
    TEXT(Mouth, "mouth", DEFAULT_MOUTH, "Mouth01")                                                                     \
    FLOAT(MouthSize, "mouthsize", DEFAULT_MOUTH_SIZE, 0.5f)                                                            \
    FLOAT(MouthHeight, "mouthheight", DEFAULT_MOUTH_HEIGHT, 0.5f)                                                      \
    TEXT(TeethShape, "teethshape", DEFAULT_TEETH_SHAPE, "Teeth01")                                                     \
    VEC3(LipColorBalance, "lipcolorbalance", DEFAULT_LIP_COLOR_BALANCE)                                                \
    VEC3(LipColorHSV, "lipcolorhsv", DEFAULT_LIP_COLOR_HSV)                                                            \
    TEXT(Blush, "blush", DEFAULT_BLUSH, "BlushNone")                                                                   \
    TEXT(BlushColor, "blushcolor", DEFAULT_BLUSH_COLOR, "BlushColorPink6")                                             \
    FLOAT(BlushStrength, "blushstrength", DEFAULT_BLUSH_STRENGTH, 0.5f)                                                \
    TEXT(Eyeliner, "eyeliner", DEFAULT_EYELINER, "EyelinerNone")                                                       \
    TEXT(EyelinerColor, "eyelinercolor", DEFAULT_EYELINER_COLOR, "EyelinerColorBlack")                                 \
    FLOAT(EyelinerStrength, "eyelinerstrength", DEFAULT_EYELINER_STRENGTH, 0.5f)                                       \
    TEXT(Eyeshadow, "eyeshadow", DEFAULT_EYESHADOW, "EyeshadowNone")                                                   \
    TEXT(EyeshadowColor, "eyeshadowcolor", DEFAULT_EYESHADOW_COLOR, "EyeshadowColor01")                                \
    FLOAT(EyeshadowStrength, "eyeshadowstrength", DEFAULT_EYESHADOW_STRENGTH, 0.5f)                                    \
    TEXT(Lipstick, "lipstick", DEFAULT_LIPSTICK, "LipstickNone")                                                       \
    TEXT(LipstickColor, "lipstickcolor", DEFAULT_LIPSTICK_COLOR, "LipstickColorRed03")                                 \
    FLOAT(LipstickStrength, "lipstickstrength", DEFAULT_LIPSTICK_STRENGTH, 0.5f)                                       \
    TEXT(Glasses, "glasses", DEFAULT_GLASSES, "GlassesNone")                                                           \
    TEXT(Hair, "hair", DEFAULT_HAIR, "ShortHair01")                                                                    \
    TEXT(HairColor, "haircolor", DEFAULT_HAIR_COLOR, "HairColorBrown")                                                 \
    VEC3(HairHSV, "hairhsv", DEFAULT_HAIR_HSV)                                                                         \
    TEXT(HairHighlightColor, "hairhighlightcolor", DEFAULT_HAIR_HIGHLIGHT_COLOR, "HairColorBrown")                     \
    VEC3(HairHighlightHSV, "hairhighlighthsv", DEFAULT_HAIR_HIGHLIGHT_HSV)                                             \
    FLOAT(HairHighlightStrength01, "hairhighlightstrength01", DEFAULT_HAIR_HIGHLIGHT_STRENGTH, 0.f)                    \
    FLOAT_AGAIN(HairHighlightStrength02, "hairhighlightstrength02", DEFAULT_HAIR_HIGHLIGHT_STRENGTH, 0.f)              \
    FLOAT_AGAIN(HairHighlightStrength03, "hairhighlightstrength03", DEFAULT_HAIR_HIGHLIGHT_STRENGTH, 0.f)              \
    FLOAT_AGAIN(HairHighlightStrength04, "hairhighlightstrength04", DEFAULT_HAIR_HIGHLIGHT_STRENGTH, 0.f)              \
    TEXT(HairOmbreColor, "hairombrecolor", DEFAULT_HAIR_OMBRE_COLOR, "HairColorBrown")                                 \
    VEC3(HairOmbreHSV, "hairombrehsv", DEFAULT_HAIR_OMBRE_HSV)                                                         \
    FLOAT(HairOmbreStrength, "hairombrestrength", DEFAULT_HAIR_OMBRE_STRENGTH, 0.f)                                    \
    TEXT(FacialHair, "facialhair", DEFAULT_FACIAL_HAIR, "FacialHairNone")                                              \
    TEXT(FacialHairColor, "facialhaircolor", DEFAULT_FACIAL_HAIR_COLOR, "FacialHairColorBrown")                        \
    TEXT(Top, "top", DEFAULT_TOP, "TShirt01Black")                                                                     \
    TEXT(Bottom, "bottom", DEFAULT_BOTTOM, "Jeans01Blue")                                                              \
    TEXT(OnePiece, "onepiece", DEFAULT_ONEPIECE, "OnePieceNone")                                                       \
    TEXT(Shoes, "shoes", DEFAULT_SHOES, "LowTopSneakers01Black")                                                       \
    TEXT(Hat, "hat", DEFAULT_HAT, "HatNone")

#pragma once
// One outfit: sixteen slots of catalogue item addresses and four optional make-up strengths. A
// slot holding its "NoChange" address, or an unset strength, tells the character to keep what it
// has. Every slot setter marks the outfit changed and raises OnOutfitModified.

#include "engine/core/Event.h"
#include "foundation/archives/Archive.h"

// One row per slot, in declaration (and record) order:
// X(kind, Property, "key", DEFAULT_CONSTANT, constructor value, no-change value)
#define HV_OUTFIT_SLOTS(TEXT, STRENGTH)                                                                                \
    TEXT(Eyelashes, "eyelashes", DEFAULT_EYELASHES, "EyelashesNoChange", "EyelashesNoChange")                          \
    TEXT(EyelashColor, "eyelashcolor", DEFAULT_EYELASHES_COLOR, "EyelashColorBlack", "EyelashColorNoChange")           \
    TEXT(Blush, "blush", DEFAULT_BLUSH, "BlushNoChange", "BlushNoChange")                                              \
    TEXT(BlushColor, "blushcolor", DEFAULT_BLUSH_COLOR, "BlushColorPink6", "BlushColorNoChange")                       \
    STRENGTH(BlushStrength, "blushstrength", DEFAULT_BLUSH_STRENGTH, 0.5f)                                             \
    TEXT(Eyeliner, "eyeliner", DEFAULT_EYELINER, "EyelinerNoChange", "EyelinerNoChange")                               \
    TEXT(EyelinerColor, "eyelinercolor", DEFAULT_EYELINER_COLOR, "EyelinerColorBlack", "EyelinerColorNoChange")        \
    STRENGTH(EyelinerStrength, "eyelinerstrength", DEFAULT_EYELINER_STRENGTH, 0.5f)                                    \
    TEXT(Eyeshadow, "eyeshadow", DEFAULT_EYESHADOW, "EyeshadowNoChange", "EyeshadowNoChange")                          \
    TEXT(EyeshadowColor, "eyeshadowcolor", DEFAULT_EYESHADOW_COLOR, "EyeshadowColorNoChange",                          \
         "EyeshadowColorNoChange")                                                                                     \
    STRENGTH(EyeshadowStrength, "eyeshadowstrength", DEFAULT_EYESHADOW_STRENGTH, 0.5f)                                 \
    TEXT(Lipstick, "lipstick", DEFAULT_LIPSTICK, "LipstickNoChange", "LipstickNoChange")                               \
    TEXT(LipstickColor, "lipstickcolor", DEFAULT_LIPSTICK_COLOR, "LipstickColorRed03", "LipstickColorNoChange")        \
    STRENGTH(LipstickStrength, "lipstickstrength", DEFAULT_LIPSTICK_STRENGTH, 0.5f)                                    \
    TEXT(Glasses, "glasses", DEFAULT_GLASSES, "GlassesNoChange", "GlassesNoChange")                                    \
    TEXT(Top, "top", DEFAULT_TOP, "TopNoChange", "TopNoChange")                                                        \
    TEXT(Bottom, "bottom", DEFAULT_BOTTOM, "BottomNoChange", "BottomNoChange")                                         \
    TEXT(OnePiece, "onepiece", DEFAULT_ONEPIECE, "OnePieceNoChange", "OnePieceNoChange")                               \
    TEXT(Shoes, "shoes", DEFAULT_SHOES, "ShoesNoChange", "ShoesNoChange")                                              \
    TEXT(Hat, "hat", DEFAULT_HAT, "HatNoChange", "HatNoChange")

class OutfitArchive : public Archive {
public:
    static std::string Collection() { return "Outfits"; }

#define HV_TEXT(P, key, CONST, value, nochange) static constexpr const char* CONST = value;
#define HV_STRENGTH(P, key, CONST, value) static constexpr float CONST = value;
    HV_OUTFIT_SLOTS(HV_TEXT, HV_STRENGTH)
#undef HV_TEXT
#undef HV_STRENGTH

    Event<OutfitArchive&> OnOutfitModified;

#define HV_TEXT(P, key, CONST, value, nochange)                                                                        \
    const std::string& P() const { return my##P; }                                                                     \
    void Set##P(std::string v) {                                                                                       \
        my##P = std::move(v);                                                                                          \
        OutfitPropertySet();                                                                                           \
    }
#define HV_STRENGTH(P, key, CONST, value)                                                                              \
    std::optional<float> P() const { return my##P; }                                                                   \
    void Set##P(std::optional<float> v) {                                                                              \
        my##P = v;                                                                                                     \
        OutfitPropertySet();                                                                                           \
    }
    HV_OUTFIT_SLOTS(HV_TEXT, HV_STRENGTH)
#undef HV_TEXT
#undef HV_STRENGTH

    using Archive::Init;
    /// The identifier, then every slot at its no-change value and every strength unset, quietly.
    OutfitArchive& Init(std::string id, bool noChange);
    void SetFromRecord(const RecordMap* record, std::string_view prefix) override;
    ArchiveRecord GetRecord(std::string_view prefix) override;
    /// Every slot of another outfit (through its record), keeping this identifier; marks and notifies once.
    void SetFromArchive(OutfitArchive& other);
    /// A copy with the same identifier, not registered anywhere; unset strengths stay unset.
    std::shared_ptr<OutfitArchive> Clone();
    /// Any slot address containing "NoChange", or any strength unset.
    bool HasNoChange() const;

    /// The slot table, for code that walks all twenty slots.
    struct Slot {
        const char* key;
        std::string OutfitArchive::* text = nullptr;
        std::optional<float> OutfitArchive::* strength = nullptr;
        const char* noChange = nullptr;
    };
    static const std::vector<Slot>& Slots();

private:
    void OutfitPropertySet() {
        MarkDirty();
        OnOutfitModified.Invoke(*this);
    }

#define HV_TEXT(P, key, CONST, value, nochange) std::string my##P = CONST;
#define HV_STRENGTH(P, key, CONST, value) std::optional<float> my##P = CONST;
    HV_OUTFIT_SLOTS(HV_TEXT, HV_STRENGTH)
#undef HV_TEXT
#undef HV_STRENGTH
};

/*
 * Carries a character between its live fields, a flat key/value record and an outfit. Loading,
 * saving and cloning expand the same field table, so a row added there reaches all three, while
 * the outfit transfers work from their own lists of slots. Loading ends with the changed flag
 * cleared, so a method that loads as part of an edit has to mark the record changed afterwards.
 */
#include "foundation/archives/HumanConfig.h"

#include "foundation/archives/OutfitArchive.h"
#include "foundation/utils/Utils.h"

HumanConfig& HumanConfig::Init(std::string id) {
    Archive::Init(id);
    Id = id;
    // The move comes last because id is still copied from in the two lines above.
    Name = std::move(id);
    return *this;
}

void HumanConfig::SetFromRecord(const RecordMap* record, std::string_view prefix) {
    std::string p = NormalizePrefix(prefix);
    ReadArchiveId(record, p + "id");
#define HV_FIELD(F, key, ...) Set(record, F, p + (key));
#define HV_BOOL(F, key, value) Set(record, F, p + (key));
#define HV_VEC3(F, key, CONST) Set(record, F, p + (key));
    // The table's first row is "id", so the key that gave the archive identifier is read a second
    // time here, into Id.
    HV_HUMAN_FIELDS(HV_FIELD, HV_BOOL, HV_FIELD, HV_FIELD, HV_VEC3, HV_FIELD)
#undef HV_FIELD
#undef HV_BOOL
#undef HV_VEC3
    ClearDirty();
}

ArchiveRecord HumanConfig::GetRecord(std::string_view prefix) {
    std::string p = NormalizePrefix(prefix);
    auto map = std::make_shared<RecordMap>();
    map->Reserve(76);
#define HV_FIELD(F, key, ...) map->Set(p + (key), F);
#define HV_BOOL(F, key, value) map->Set(p + (key), F);
#define HV_VEC3(F, key, CONST) map->Set(p + (key), Utils::FromVector3(F));
// The pronoun is stored as name and number together, e.g. "Female" with 1.
#define HV_PRONOUN(F, key, CONST, value) map->Set(p + (key), EnumValue{Enums::Name(F), int(F)});
    HV_HUMAN_FIELDS(HV_FIELD, HV_BOOL, HV_FIELD, HV_FIELD, HV_VEC3, HV_PRONOUN)
#undef HV_FIELD
#undef HV_BOOL
#undef HV_VEC3
#undef HV_PRONOUN
    return ArchiveRecord(map);
}

std::shared_ptr<HumanConfig> HumanConfig::Clone() {
    auto clone = std::make_shared<HumanConfig>();
    // Vectors pass through their one-decimal text, so a component of 0.52 reaches the clone as
    // 0.5.
    RecordMap copy = GetRecord("").Wrapped();
    clone->SetFromRecord(&copy, "");
    return clone;
}

namespace {

// The record's field of each outfit slot, in the outfit's slot order.
struct SlotField {
    // Exactly one of the two pointers is set in each entry.
    std::string HumanConfig::* text = nullptr;
    float HumanConfig::* strength = nullptr;
};
// Matched to OutfitArchive::Slots() by index alone: a slot added, removed or moved there needs the
// same change here, or values land in the wrong field or go through a null member pointer.
const std::vector<SlotField>& SlotFields() {
    using H = HumanConfig;
    static const std::vector<SlotField> fields = {
        {&H::Eyelashes},
        {&H::EyelashColor},
        {&H::Blush},
        {&H::BlushColor},
        {nullptr, &H::BlushStrength},
        {&H::Eyeliner},
        {&H::EyelinerColor},
        {nullptr, &H::EyelinerStrength},
        {&H::Eyeshadow},
        {&H::EyeshadowColor},
        {nullptr, &H::EyeshadowStrength},
        {&H::Lipstick},
        {&H::LipstickColor},
        {nullptr, &H::LipstickStrength},
        {&H::Glasses},
        {&H::Top},
        {&H::Bottom},
        {&H::OnePiece},
        {&H::Shoes},
        {&H::Hat},
    };
    return fields;
}

} // namespace

void HumanConfig::CopyToOutfit(OutfitArchive* outfit) const {
    if (!outfit) {
        Log::Error("HumanConfig", "CopyToOutfit", "outfit reference is null!");
        return;
    }
    OutfitArchive& o = *outfit;
    o.SetBlush(Blush);
    o.SetBlushColor(BlushColor);
    o.SetBlushStrength(BlushStrength);
    o.SetBottom(Bottom);
    o.SetEyelashColor(EyelashColor);
    o.SetEyelashes(Eyelashes);
    o.SetEyeliner(Eyeliner);
    o.SetEyelinerColor(EyelinerColor);
    o.SetEyelinerStrength(EyelinerStrength);
    o.SetEyeshadow(Eyeshadow);
    o.SetEyeshadowColor(EyeshadowColor);
    o.SetEyeshadowStrength(EyeshadowStrength);
    o.SetGlasses(Glasses);
    o.SetHat(Hat);
    o.SetLipstick(Lipstick);
    o.SetLipstickColor(LipstickColor);
    o.SetLipstickStrength(LipstickStrength);
    o.SetOnePiece(OnePiece);
    o.SetShoes(Shoes);
    o.SetTop(Top);
}

void HumanConfig::OverrideFromOutfit(const OutfitArchive& outfit) {
    const auto& slots = OutfitArchive::Slots();
    const auto& fields = SlotFields();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].text) {
            const std::string& value = outfit.*slots[i].text;
            // With Top at "TShirt01Black", an outfit's "TopNoChange" leaves the shirt on, while
            // "TopNone" is copied and takes it off.
            if (value != slots[i].noChange) this->*fields[i].text = value;
        } else if (auto strength = outfit.*slots[i].strength) {
            // The test is for presence, so a strength set to 0 is still applied.
            this->*fields[i].strength = *strength;
        }
    }
    // The loop writes the fields directly, bypassing the setters that track changes.
    MarkDirty();
}

void HumanConfig::SetFromArchive(OutfitArchive& outfit) {
    // Saved first because loading the outfit's record replaces the identifier.
    std::string id = ArchiveId();
    RecordMap record = outfit.GetRecord("").Wrapped();
    SetFromRecord(&record, "");
    SetArchiveId(id);
    MarkDirty();
}

void HumanConfig::Describe(Type<HumanConfig>& type) {
#define HV_FIELD(F, key, ...) type.Streamed(#F, &HumanConfig::F);
    HV_HUMAN_FIELDS(HV_FIELD, HV_FIELD, HV_FIELD, HV_FIELD, HV_FIELD, HV_FIELD)
#undef HV_FIELD
}

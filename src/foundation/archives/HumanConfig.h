#pragma once
// The character record: who a character is (identifier, name, role flags, pronoun) and every
// choice that builds its body, face, make-up, hair and clothing. The same 76 fields travel as the
// save record, the scene-file JSON and the live object that a character and the menus share; one
// table (HumanConfigFields.h) drives all three. Vectors go through records with one decimal.

#include "engine/core/Event.h"
#include "foundation/archives/Archive.h"
#include "foundation/archives/EPronoun.h"
#include "foundation/archives/HumanConfigFields.h"

class OutfitArchive;

class HumanConfig : public Archive {
public:
    static std::string Collection() { return "Characters"; }

    // Clothing sentinels: "None" wears nothing in the slot, "NoChange" keeps what is worn.
    static constexpr const char* TOP_NO_CHANGE = "TopNoChange";
    static constexpr const char* TOP_NONE = "TopNone";
    static constexpr const char* BOTTOM_NO_CHANGE = "BottomNoChange";
    static constexpr const char* BOTTOM_NONE = "BottomNone";
    static constexpr const char* ONEPIECE_NO_CHANGE = "OnePieceNoChange";
    static constexpr const char* ONEPIECE_NONE = "OnePieceNone";
    static constexpr const char* SHOES_NO_CHANGE = "ShoesNoChange";
    static constexpr const char* SHOES_NONE = "ShoesNone";
    static constexpr const char* HAT_NO_CHANGE = "HatNoChange";
    static constexpr const char* HAT_NONE = "HatNone";

#define HV_TEXT(F, key, CONST, value) static constexpr const char* CONST = value;
#define HV_BOOL(F, key, value)
#define HV_FLOAT(F, key, CONST, value) static constexpr float CONST = value;
#define HV_NONE(F, key, CONST, value)
#define HV_VEC3(F, key, CONST) static constexpr Vec3 CONST{0, 0, 0};
#define HV_PRONOUN(F, key, CONST, value) static constexpr EPronoun CONST = value;
    HV_HUMAN_FIELDS(HV_TEXT, HV_BOOL, HV_FLOAT, HV_NONE, HV_VEC3, HV_PRONOUN)
#undef HV_TEXT
#undef HV_BOOL
#undef HV_FLOAT
#undef HV_VEC3
#undef HV_PRONOUN

    // ---- the fields, streamed under their own names ----
#define HV_TEXT(F, key, CONST, value) std::string F = CONST;
#define HV_BOOL(F, key, value) bool F = value;
#define HV_FLOAT(F, key, CONST, value) float F = CONST;
#define HV_VEC3(F, key, CONST) Vec3 F = CONST;
#define HV_PRONOUN(F, key, CONST, value) EPronoun F = CONST;
    HV_HUMAN_FIELDS(HV_TEXT, HV_BOOL, HV_FLOAT, HV_FLOAT, HV_VEC3, HV_PRONOUN)
#undef HV_TEXT
#undef HV_BOOL
#undef HV_FLOAT
#undef HV_VEC3
#undef HV_PRONOUN

    // ---- properties: writing marks the record changed only on a real change ----
#define HV_PROP(F, T)                                                                                                  \
    const T& Prop##F() const { return F; }                                                                             \
    void Prop##F(T value) { SetVar(F, std::move(value)); }
#define HV_TEXT(F, key, CONST, value) HV_PROP(F, std::string)
#define HV_BOOL(F, key, value) HV_PROP(F, bool)
#define HV_FLOAT(F, key, CONST, value) HV_PROP(F, float)
#define HV_VEC3(F, key, CONST) HV_PROP(F, Vec3)
#define HV_PRONOUN(F, key, CONST, value) HV_PROP(F, EPronoun)
    HV_HUMAN_FIELDS(HV_TEXT, HV_BOOL, HV_FLOAT, HV_FLOAT, HV_VEC3, HV_PRONOUN)
#undef HV_TEXT
#undef HV_BOOL
#undef HV_FLOAT
#undef HV_VEC3
#undef HV_PRONOUN
#undef HV_PROP
#undef HV_NONE

    /// Sets the archive identifier, Id and Name to id.
    HumanConfig& Init(std::string id) override;
    /// Reads every key (prefix rule: "_" added unless present); "id" fills the identifier and Id.
    /// Clears the changed flag.
    void SetFromRecord(const RecordMap* record, std::string_view prefix) override;
    /// All 76 keys in field order; vectors as "(x, y, z)" with one decimal.
    ArchiveRecord GetRecord(std::string_view prefix) override;
    /// A copy through the record, not registered; its identifier is the source's Id.
    std::shared_ptr<HumanConfig> Clone();
    /// The twenty outfit slots into the outfit, through its setters.
    void CopyToOutfit(OutfitArchive* outfit) const;
    /// The outfit's slots that are not their "NoChange" sentinel, and its set strengths; marks changed.
    void OverrideFromOutfit(const OutfitArchive& outfit);
    /// The outfit's record read in (its id lands in Id), keeping this identifier; marks changed.
    void SetFromArchive(OutfitArchive& outfit);

    static void Describe(Type<HumanConfig>& type);
};

/// A shared holder of one character record, passing the player's character between menus.
class HumanConfigAsset : public DataAsset {
public:
    Event<std::shared_ptr<HumanConfig>> OnValueChanged;

    const std::shared_ptr<HumanConfig>& Value() const { return myValue; }
    /// Notifies only when a different record object is set.
    void SetValue(std::shared_ptr<HumanConfig> value) {
        if (value == myValue) return;
        myValue = std::move(value);
        OnValueChanged.Invoke(myValue);
    }
    operator const std::shared_ptr<HumanConfig>&() const { return myValue; }

private:
    std::shared_ptr<HumanConfig> myValue;
};

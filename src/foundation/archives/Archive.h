#pragma once
// The base of every piece of the player's saved state (the user record, a book's progress, an
// outfit, a clothing item's ownership, a character record): an identifier, a changed flag, and the
// conversions to and from a record. SetVar assigns a field and notes a real change; Set reads one
// typed value out of a record through its text form and never fails towards its caller.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "foundation/archives/RecordValue.h"
#include "foundation/core/DataAsset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Archive : public DataAsset {
public:
    const std::string& ArchiveId() const { return myArchiveId; }
    void SetArchiveId(std::string id) { myArchiveId = std::move(id); }
    bool IsDirty() const { return myDirty; }
    void ClearDirty() { myDirty = false; }
    void MarkDirty() { myDirty = true; }

    /// Sets the identifier (kinds may set more) and answers the archive.
    virtual Archive& Init(std::string id) {
        myArchiveId = std::move(id);
        return *this;
    }
    /// Sets the fields from a record (absent: nothing); the prefix selects an embedded archive's keys.
    virtual void SetFromRecord(const RecordMap* record, std::string_view prefix) = 0;
    /// A record of every persistent field.
    virtual ArchiveRecord GetRecord(std::string_view prefix) = 0;
    /// Further keys whose presence depends on values already read (a second local read pass), or none.
    virtual std::optional<ArchiveRecord> GetDynamicRecord(std::string_view prefix) { return std::nullopt; }

    // ---- SetVar: assign, and mark changed only on a real change ----
    void SetVar(std::string& field, std::string value) {
        if (field != value) myDirty = true;
        field = std::move(value);
    }
    void SetVar(bool& field, bool value) { Assign(field, value); }
    void SetVar(int& field, int value) { Assign(field, value); }
    void SetVar(float& field, float value) { Assign(field, value); }
    void SetVar(std::optional<float>& field, std::optional<float> value) { Assign(field, value); }
    void SetVar(Vec3& field, Vec3 value) {
        Vec3 d = field - value;
        if (glm::dot(d, d) >= 1e-10f) myDirty = true;
        field = value;
    }
    void SetVar(Color& field, Color value) {
        Vec4 d = field.ToVec4() - value.ToVec4();
        if (glm::dot(d, d) >= 1e-10f) myDirty = true;
        field = value;
    }
    template <typename P>
    void SetVar(std::shared_ptr<P>& field, std::shared_ptr<P> value) {
        if (field != value) myDirty = true;
        field = std::move(value);
    }
    /// Enumerations compare by their text form.
    template <typename E>
        requires std::is_enum_v<E>
    void SetVar(E& field, E value) {
        if (Enums::Name(field) != Enums::Name(value)) myDirty = true;
        field = value;
    }

    // ---- Set: read one value of a record into a field ----
    static void Set(const RecordMap* record, int& field, std::string_view key);
    static void Set(const RecordMap* record, float& field, std::string_view key);
    /// Absent, null or unreadable: unset.
    static void Set(const RecordMap* record, std::optional<float>& field, std::string_view key);
    static void Set(const RecordMap* record, std::string& field, std::string_view key);
    static void Set(const RecordMap* record, bool& field, std::string_view key);
    static void Set(const RecordMap* record, Vec3& field, std::string_view key);
    static void Set(const RecordMap* record, Color& field, std::string_view key);
    static void Set(const RecordMap* record, DateTime& field, std::string_view key);
    template <typename E>
        requires std::is_enum_v<E>
    static void Set(const RecordMap* record, E& field, std::string_view key) {
        int number = int(field);
        if (SetEnum(record, number, key, Enums::Of<E>())) field = E(number);
    }

    /// The record's "id" into the identifier, logging when it is missing or not text.
    void ReadArchiveId(const RecordMap* record, std::string_view key = "id");

protected:
    /// The value under key, or none after logging the row's message ({0} key, {1} the error).
    static const RecordValue* Lookup(const RecordMap* record, std::string_view key, std::string_view typeName);
    static bool SetEnum(const RecordMap* record, int& number, std::string_view key, const EnumInfo& info);

private:
    template <typename V>
    void Assign(V& field, V value) {
        if (field != value) myDirty = true;
        field = value;
    }

    bool myDirty = false;
    std::string myArchiveId;
};

/// Adds a key to a record being built (the record's own prefix already applied by the caller).
inline void Put(RecordMap& record, std::string key, RecordValue value) { record.Set(key, std::move(value)); }

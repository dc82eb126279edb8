/*
 * Keeps shader values in a list of id and value pairs, searched from front to back. A process-wide
 * table turns names into integers; the setters go through Slot, which finds or appends the entry,
 * and the getters read one field of what Find returns. Getters do not check the stored kind, and
 * asking for an unset name still gives it an id.
 */
#include "engine/render/PropertySheet.h"

#include "engine/render/Texture.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace gfx {
namespace {

struct Names {
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names; // stable addresses for PropertyName
};
Names& TheNames() {
    static Names names;
    return names;
}

} // namespace

// Ids count up from 0 in order of first use and index `names`, so both containers must grow
// together under one lock. Entries are never removed, so an id stays valid.
int PropertyId(std::string_view name) {
    Names& n = TheNames();
    std::lock_guard guard(n.lock);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    int id = int(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// The reference may be kept after the lock is released; an id out of range gives the shared empty
// string.
const std::string& PropertyName(int id) {
    Names& n = TheNames();
    std::lock_guard guard(n.lock);
    static const std::string none;
    return id >= 0 && size_t(id) < n.names.size() ? n.names[size_t(id)] : none;
}

// The version goes up even when the value set is the same. A reused entry changes kind but keeps
// its other fields. The returned reference holds only until the next append, so callers write
// through it at once.
PropertyValue& PropertySheet::Slot(int id, PropertyKind kind) {
    ++myVersion;
    for (auto& [key, value] : myValues)
        if (key == id) {
            value.kind = kind;
            return value;
        }
    myValues.emplace_back(id, PropertyValue{kind});
    return myValues.back().second;
}

void PropertySheet::SetFloat(int id, float value) { Slot(id, PropertyKind::Float).vector = Vec4(value, 0, 0, 0); }
// Integers are stored as floats, exact up to 16,777,216 in magnitude.
void PropertySheet::SetInt(int id, int value) { Slot(id, PropertyKind::Int).vector = Vec4(float(value), 0, 0, 0); }
void PropertySheet::SetColor(int id, Color value) { Slot(id, PropertyKind::Color).vector = value.ToVec4(); }
void PropertySheet::SetVector(int id, Vec4 value) { Slot(id, PropertyKind::Vector).vector = value; }
void PropertySheet::SetMatrix(int id, const Mat4& value) { Slot(id, PropertyKind::Matrix).matrix = value; }
void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> value) {
    Slot(id, PropertyKind::Texture).texture = std::move(value);
}

const PropertyValue* PropertySheet::Find(int id) const {
    for (auto& [key, value] : myValues)
        if (key == id) return &value;
    return nullptr;
}

float PropertySheet::GetFloat(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? v->vector.x : 0.f;
}
int PropertySheet::GetInt(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? int(v->vector.x) : 0;
}
Color PropertySheet::GetColor(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? Color::FromVec4(v->vector) : Color::Black().WithAlpha(0);
}
Vec4 PropertySheet::GetVector(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? v->vector : Vec4(0);
}
Mat4 PropertySheet::GetMatrix(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? v->matrix : Mat4(1);
}
std::shared_ptr<Texture> PropertySheet::GetTexture(std::string_view name) const {
    auto* v = Find(PropertyId(name));
    return v ? v->texture : nullptr;
}

} // namespace gfx

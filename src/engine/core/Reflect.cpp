/*
 * Keeps two process-wide registries, one of component and other types, one of enums, each
 * searchable by name or by C++ type. Registration fills them; lookups then hand out pointers into
 * them. A TypeInfo links to its base, and field listing, field search, type tests and address
 * lookup all climb that chain.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

namespace {

// The vector owns the descriptions and both maps only point at them. Holding each one through a
// unique_ptr keeps its address fixed while the vector grows.
struct TypeRegistry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
TypeRegistry& T() {
    static TypeRegistry r;
    return r;
}

// Here byType is the owner and byName holds plain pointers into it.
struct EnumRegistry {
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> byType;
    std::map<std::string, EnumInfo*, std::less<>> byName;
};
EnumRegistry& E() {
    static EnumRegistry r;
    return r;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// ---------------------------------------------------------------- enums

std::optional<int> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    // Member names are tried before numbers.
    for (auto& [n, v] : members)
        if (ignoreCase ? EqualsIgnoreCase(n, text) : n == text) return v;
    std::string_view t = text;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // The limit of ten digits keeps stoll within range. 2147483648 passes this test and is turned
    // down by the comparison below; a lone sign leaves nothing and is refused here.
    if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long v = std::stoll(std::string(t));
    if (v > 2147483647LL) return std::nullopt;
    return int(negative ? -v : v);
}

std::string EnumInfo::NameOf(int value) const {
    // When two names share a value, the first in member order is given; a value with no name comes
    // back as digits.
    for (auto& [n, v] : members)
        if (v == value) return n;
    return std::to_string(value);
}

void Enums::Add(const std::type_info& type, EnumInfo info) {
    auto& r = E();
    auto owned = std::make_unique<EnumInfo>(std::move(info));
    // Must come before the move on the next line, which leaves owned empty.
    r.byName[owned->name] = owned.get();
    r.byType[type] = std::move(owned);
}

const EnumInfo& Enums::Get(const std::type_info& type) {
    auto it = E().byType.find(type);
    if (it == E().byType.end()) throw ArgumentError("enum is not registered: " + refs::TypeNameOf(type));
    return *it->second;
}

const EnumInfo* Enums::Find(std::string_view name) {
    auto it = E().byName.find(name);
    return it == E().byName.end() ? nullptr : it->second;
}

bool Enums::IsRegistered(const std::type_info& type) { return E().byType.count(type) > 0; }

// ---------------------------------------------------------------- types

TypeInfo& Types::Add(const std::type_info& type, std::string name) {
    auto& r = T();
    if (auto it = r.byType.find(type); it != r.byType.end()) {
        // Registering again replaces the description (tests register their own fixtures).
        TypeInfo* info = it->second;
        // The old name goes first, or it would still find this type. The TypeInfo itself is
        // reused, so pointers to it stay valid, but clearing the fields ends every FieldInfo
        // pointer taken earlier.
        r.byName.erase(info->name);
        info->name = std::move(name);
        info->fields.clear();
        r.byName[info->name] = info;
        return *info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cpp = type;
    // Taken before the move, since both maps need the address afterwards.
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    r.byName[raw->name] = raw;
    r.byType[type] = raw;
    return *raw;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second;
}

const TypeInfo* Types::Find(const std::type_info& type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

std::string Types::NameOf(const std::type_info& type) {
    if (auto* t = Find(type)) return t->name;
    std::string name = refs::TypeNameOf(type);
    // A C++ nested name Outer::Inner reads Outer+Inner, as type names do everywhere else.
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '+';
            // Steps over the second colon of the pair.
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::vector<const TypeInfo*> Types::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : T().types) out.push_back(t.get());
    return out;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    // Collected from derived to base, then read backwards, so that base fields come before those
    // of the derived class. The results point into each type's own field list.
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The search starts at the most derived type, so a field there hides a base field of the same
    // name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Ref<Component> TypeInfo::AddTo(Object& object) const {
    if (!createComponent) throw ArgumentError("type " + name + " cannot be created");
    // The cloner travels with the new component, so that one made by name can be copied with its
    // object as one made by the AddComponent template can.
    return object.AddComponent(createComponent(), cloner);
}

// The object must point at an instance of exactly this type. A field's accessor expects its
// owner's address, and a base part may lie at another offset, so the pointer is converted one
// level at a time: for a field owned by A, reached from C through B, toBase runs twice.
void* TypeInfo::FieldAddress(const FieldInfo& field, void* object) const {
    const TypeInfo* t = this;
    while (t && t != field.owner) {
        if (!t->toBase) throw ArgumentError("field " + field.name + " is not a member of " + name);
        object = t->toBase(object);
        t = t->base;
    }
    if (!t) throw ArgumentError("field " + field.name + " is not a member of " + name);
    return field.address(object);
}

/*
 * Converts between typed fields in memory and JSON, driven by the registered type information. The
 * public overloads find the runtime type and pass the object's address to Write or Read, which
 * walk the streamed fields and hand each one to WriteField or ReadField. Those two switch on the
 * field kind and call Write or Read again for nested records and components, so the recursion
 * follows the nesting of the data. The two switches must agree on the JSON shape of a kind, or
 * stored files stop loading. Writing needs a target that is not null, and reading touches only
 * fields whose key is present.
 */
#include "foundation/json/JSONLoader.h"

#include "engine/core/Log.h"
#include "foundation/core/DataAsset.h"
#include "foundation/utils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// ---------------------------------------------------------------- values

Json FloatJson(float f) {
    // Widening 0.1f gives 0.10000000149011612; the shortest text of the float reads back exactly.
    std::string text = numtext::Format(f);
    // JSON has no number for NaN or infinity, so they are stored as null, which ReadFloat later
    // turns into 0.
    if (text == "NaN" || text.find("Infinity") != std::string::npos) return Json();
    return Json(std::strtod(text.c_str(), nullptr));
}

Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(FloatJson(v));
    return a;
}

// Numbers may also arrive as text, so "2.5" can fill a float field. Booleans, null, arrays and
// objects give none, which ReadInt and ReadFloat turn into 0 instead of failing.
std::optional<double> NumberOf(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return numtext::ParseDouble(v.get_ref<const std::string&>());
    return std::nullopt;
}

int ReadInt(const Json& v) {
    auto d = NumberOf(v);
    return d ? numtext::TruncateToInt(*d) : 0;
}

float ReadFloat(const Json& v) {
    auto d = NumberOf(v);
    return d ? float(*d) : 0.f;
}

/// Row 6: the text form of any value; none for null.
std::optional<std::string> ReadText(const Json& v) {
    // None is kept apart from empty text: an OptString field stores it as unset, while String
    // fields and string lists replace it with "".
    if (v.is_null()) return std::nullopt;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    // is_number_integer is true for unsigned values as well, so they are split here. Read as
    // int64_t, 18446744073709551615 would come out as -1.
    if (v.is_number_integer())
        return v.is_number_unsigned() ? std::to_string(v.get<uint64_t>()) : std::to_string(v.get<int64_t>());
    if (v.is_number_float()) return numtext::Format(v.get<double>());
    // Arrays and objects have no text form and become an empty string, not an error.
    return std::string();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must match before std::equal runs, since it reads as many characters from b as a
    // has. The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Numbers and strings are judged by their text, not their value: 0 becomes "0", which is neither
// "true" nor "false" nor empty, so it reads as true. Only "false" in any case and the empty string
// give false on this path.
bool ReadBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_object() || v.is_array() || v.is_null()) return false;
    // The optional holds a value here because null has already returned above.
    std::string text = *ReadText(v);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return !text.empty();
}

/// Rows 8-12: an array of components, or an object with the named keys; else none.
template <size_t N>
std::optional<std::array<float, N>> ReadComponents(const Json& v, const char* const (&names)[N]) {
    // Components start at zero, so missing ones stay 0 and surplus ones are ignored: [1, 2] read
    // as three components gives 1, 2, 0, and {"y": 5} gives 0, 5, 0.
    std::array<float, N> out{};
    if (v.is_array()) {
        for (size_t i = 0; i < N && i < v.size(); ++i) out[i] = ReadFloat(v[i]);
        return out;
    }
    if (v.is_object()) {
        for (size_t i = 0; i < N; ++i)
            if (auto it = v.find(names[i]); it != v.end()) out[i] = ReadFloat(*it);
        return out;
    }
    // None tells the caller that the value had no usable shape, so that it can choose its own
    // default: zero for vectors, the identity for a Quat.
    return std::nullopt;
}

constexpr const char* XY[] = {"x", "y"};
constexpr const char* XYZ[] = {"x", "y", "z"};
constexpr const char* XYZW[] = {"x", "y", "z", "w"};
constexpr const char* RECT[] = {"x", "y", "width", "height"};

Vec2 ReadVec2(const Json& v) {
    auto c = ReadComponents(v, XY);
    return c ? Vec2((*c)[0], (*c)[1]) : Vec2(0);
}
Vec3 ReadVec3(const Json& v) {
    auto c = ReadComponents(v, XYZ);
    return c ? Vec3((*c)[0], (*c)[1], (*c)[2]) : Vec3(0);
}

void RequireArray(const Json& v, const std::string& field) {
    if (!v.is_array()) throw FormatError("Invalid format: " + field + " expects an array");
}

/// A list field read element by element; the field must be an array.
template <typename T, typename Read>
void ReadList(const Json& v, const std::string& field, void* p, Read read) {
    RequireArray(v, field);
    // Elements are collected aside and moved in at the end, so a value that is not an array, or an
    // element that throws, leaves the old list as it was. T must match the field's real element
    // type, because p is cast without a check.
    std::vector<T> list;
    for (const Json& e : v) list.push_back(read(e));
    *static_cast<std::vector<T>*>(p) = std::move(list);
}

/// A list field written element by element.
template <typename T, typename Write>
Json WriteList(const void* p, Write write) {
    Json a = Json::array();
    for (const T& e : *static_cast<const std::vector<T>*>(p)) a.push_back(write(e));
    return a;
}

void RequireObject(const Json& v, const std::string& field) {
    if (!v.is_object()) throw FormatError("Invalid format: " + field + " expects an object");
}

std::string TypeNameOf(const Json& element) {
    auto it = element.find("Type");
    // Write puts "Type" into every object it fills, so lists written here satisfy this check.
    // Hand-made elements need it too, even where the list holds a single type.
    if (it == element.end() || !it->is_string()) throw FormatError("a list element has no \"Type\"");
    return it->get<std::string>();
}

/// The element type named by a list element, which must be the list's element type or derive from it.
const TypeInfo& ElementType(const Json& element, const FieldInfo& field) {
    std::string name = TypeNameOf(element);
    const TypeInfo* type = Types::Find(name);
    if (!type) throw FormatError("unknown type \"" + name + "\" in " + field.name);
    // Without a declared element type, any registered type is accepted.
    const TypeInfo* expected = field.elementType ? field.elementType() : nullptr;
    if (expected && !type->IsA(*expected))
        throw FormatError("type \"" + name + "\" does not fit " + field.name + " (" + expected->name + ")");
    return *type;
}

// A component needs an object to sit on, so each one read from JSON gets a new object of its own.
Ref<Component> NewComponent(const TypeInfo& type, const std::string& objectName) {
    Ref<Object> object = Object::Create(objectName);
    return type.AddTo(*object);
}

void WriteComponent(const Ref<Component>& ref, Json& out) {
    // An empty reference is written as {}. The object has to be made before the call below,
    // because Write returns at once on a null target.
    out = Json::object();
    if (Component* c = ref.Get()) {
        const TypeInfo* type = Types::Find(typeid(*c));
        if (!type) throw ArgumentError("type is not registered: " + c->TypeName());
        JSONLoader::Write(*type, TypeInfo::ObjectPointer(*c), &c->Name(), out);
    }
}

void ReadComponent(const Json& in, Component& c) {
    // The lookup uses the runtime class, so fields of a derived component are filled even when the
    // caller knows only its base.
    const TypeInfo* type = Types::Find(typeid(c));
    if (!type) throw ArgumentError("type is not registered: " + c.TypeName());
    JSONLoader::Read(in, *type, TypeInfo::ObjectPointer(c));
}

// ---------------------------------------------------------------- one field

void WriteField(const FieldInfo& f, void* p, Json& js) {
    switch (f.kind) {
    case FieldKind::ComponentRef: {
        Ref<Component> ref = f.getRef(p);
        // A plain reference stores just the target's name, and no key at all when empty. For a
        // deep reference the next line replaces that name with the whole component.
        if (Component* c = ref.Get()) js[f.name] = c->Name();
        if (f.marks.deep) WriteComponent(ref, js[f.name]);
        break;
    }
    case FieldKind::Enum: js[f.name] = f.enumInfo()->NameOf(f.getEnum(p)); break;
    case FieldKind::Bool: js[f.name] = *static_cast<bool*>(p); break;
    case FieldKind::Color: {
        auto& c = *static_cast<Color*>(p);
        js[f.name] = Floats({c.r, c.g, c.b, c.a});
        break;
    }
    case FieldKind::Int: js[f.name] = *static_cast<int*>(p); break;
    case FieldKind::String: js[f.name] = *static_cast<std::string*>(p); break;
    // An unset string is written as "", so it reads back as set but empty; only a JSON null reads
    // back as unset.
    case FieldKind::OptString: js[f.name] = static_cast<std::optional<std::string>*>(p)->value_or(""); break;
    case FieldKind::Float: js[f.name] = FloatJson(*static_cast<float*>(p)); break;
    case FieldKind::Quat: {
        auto& q = *static_cast<Quat*>(p);
        // Stored as x, y, z, w. ReadField relies on this order when it rebuilds the rotation.
        js[f.name] = Floats({q.x, q.y, q.z, q.w});
        break;
    }
    case FieldKind::Vec2: {
        auto& v = *static_cast<Vec2*>(p);
        js[f.name] = Floats({v.x, v.y});
        break;
    }
    case FieldKind::Vec3: {
        auto& v = *static_cast<Vec3*>(p);
        js[f.name] = Floats({v.x, v.y, v.z});
        break;
    }
    case FieldKind::Vec4: {
        auto& v = *static_cast<Vec4*>(p);
        js[f.name] = Floats({v.x, v.y, v.z, v.w});
        break;
    }
    case FieldKind::Rect: {
        auto& r = *static_cast<Rect*>(p);
        js[f.name] = Floats({r.x, r.y, r.width, r.height});
        break;
    }
    case FieldKind::Curve: {
        Json a = Json::array();
        // Each key becomes four numbers: time, value, in tangent, out tangent. ReadField takes
        // them back by position.
        for (const Keyframe& k : static_cast<Curve*>(p)->Keys())
            a.push_back(Floats({k.time, k.value, k.inTangent, k.outTangent}));
        js[f.name] = std::move(a);
        break;
    }
    case FieldKind::IntList: js[f.name] = *static_cast<std::vector<int>*>(p); break;
    case FieldKind::StringList: js[f.name] = *static_cast<std::vector<std::string>*>(p); break;
    // Float lists go through FloatJson element by element, so that 0.1f is stored as 0.1 and not
    // in its widened form; the integer and string lists above convert directly.
    case FieldKind::FloatList: js[f.name] = WriteList<float>(p, [](float v) { return FloatJson(v); }); break;
    case FieldKind::Vec3List: js[f.name] = WriteList<Vec3>(p, [](Vec3 v) { return Floats({v.x, v.y, v.z}); }); break;
    case FieldKind::Vec2List: js[f.name] = WriteList<Vec2>(p, [](Vec2 v) { return Floats({v.x, v.y}); }); break;
    case FieldKind::Record: {
        const TypeInfo& type = *f.elementType();
        Log::Write(LogLevel::Log, fmt::format("[JSONLoader] [SerializeFieldsToJSON] record {} {}", type.name, f.name));
        // The nested value must start as an object, since a default Json is null and Write would
        // leave it untouched.
        Json nested = Json::object();
        JSONLoader::Write(type, p, nullptr, nested);
        js[f.name] = std::move(nested);
        break;
    }
    case FieldKind::RecordList: {
        Json a = Json::array();
        size_t n = f.listSize(p);
        for (size_t i = 0; i < n; ++i) {
            Json element = Json::object();
            // Elements of a polymorphic list may be of different classes, so each is written under
            // its runtime type. Other lists use the declared element type for all of them.
            if (f.polymorphic) {
                Record* r = f.listRecordAt ? f.listRecordAt(p, i) : nullptr;
                if (!r) {
                    // A null keeps the place of an empty element, so the ones after it keep their
                    // index.
                    a.push_back(Json());
                    continue;
                }
                const TypeInfo* type = Types::Find(typeid(*r));
                if (!type) throw ArgumentError(std::string("type is not registered: ") + typeid(*r).name());
                auto* asset = dynamic_cast<const DataAsset*>(r);
                // Casting to void* yields the start of the most derived object, which is the
                // address that field offsets of the runtime type refer to. A Record pointer may
                // point elsewhere inside it. Only data assets have a name to pass along.
                JSONLoader::Write(*type, dynamic_cast<void*>(r), asset ? &asset->Name() : nullptr, element);
            } else {
                JSONLoader::Write(*f.elementType(), f.listAt(p, i), nullptr, element);
            }
            a.push_back(std::move(element));
        }
        js[f.name] = std::move(a);
        break;
    }
    case FieldKind::ComponentList: {
        Json a = Json::array();
        size_t n = f.listSize(p);
        for (size_t i = 0; i < n; ++i) {
            Ref<Component> ref = f.listRefAt(p, i);
            // Empty references become null here, unlike a single deep reference, which becomes {}.
            if (!ref) {
                a.push_back(Json());
                continue;
            }
            Json element;
            WriteComponent(ref, element);
            a.push_back(std::move(element));
        }
        js[f.name] = std::move(a);
        break;
    }
    // These kinds have no JSON form here: no key is written, and ReadField leaves such fields
    // unchanged.
    case FieldKind::ObjectRef:
    case FieldKind::Gradient:
    case FieldKind::Other: break;
    }
}

void ReadField(const FieldInfo& f, void* p, const Json& v) {
    switch (f.kind) {
    case FieldKind::ComponentRef: {
        if (!f.marks.deep) break; // a reference by name is not read back
        RequireObject(v, f.name);
        const Json& nested = v;
        const TypeInfo* type = f.elementType ? f.elementType() : nullptr;
        if (!type) throw ArgumentError("the component type of " + f.name + " is not registered");
        // A new component named after the field is made each time; the one referenced before is
        // not refilled. The field is set only after reading succeeds, so a throw leaves the old
        // reference in place.
        Ref<Component> made = NewComponent(*type, f.name);
        ReadComponent(nested, *made);
        f.setRef(p, made);
        break;
    }
    case FieldKind::Enum: {
        // Going through text lets one parser handle both forms: the number 2 arrives as "2", just
        // like a quoted one.
        std::string text = ReadText(v).value_or("");
        auto parsed = f.enumInfo()->Parse(numtext::Trim(text), true);
        if (!parsed) throw FormatError("Requested value '" + text + "' was not found in " + f.enumInfo()->name);
        f.setEnum(p, *parsed);
        break;
    }
    case FieldKind::Bool: *static_cast<bool*>(p) = ReadBool(v); break;
    case FieldKind::Color: {
        RequireArray(v, f.name);
        const Json& a = v;
        auto& c = *static_cast<Color*>(p);
        // All channels are cleared first, so [1, 0.5, 0] gives alpha 0 whatever the field held
        // before.
        c = Color(0, 0, 0, 0);
        float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
        for (size_t i = 0; i < a.size(); ++i) {
            // Surplus entries throw here, whereas vectors ignore them. The first four channels are
            // already set by then.
            if (i >= 4) throw OutOfRangeError("a colour has four channels: " + f.name);
            *channels[i] = ReadFloat(a[i]);
        }
        break;
    }
    case FieldKind::Int: *static_cast<int*>(p) = ReadInt(v); break;
    case FieldKind::String: *static_cast<std::string*>(p) = ReadText(v).value_or(""); break;
    case FieldKind::OptString: *static_cast<std::optional<std::string>*>(p) = ReadText(v); break;
    case FieldKind::Float: *static_cast<float*>(p) = ReadFloat(v); break;
    case FieldKind::Quat: {
        // The JSON order is x, y, z, w but the Quat constructor takes w first, hence index 3 in
        // front: [0, 0, 0, 1] becomes Quat(1, 0, 0, 0), the identity.
        auto c = ReadComponents(v, XYZW);
        *static_cast<Quat*>(p) = c ? Quat((*c)[3], (*c)[0], (*c)[1], (*c)[2]) : Quat(1, 0, 0, 0);
        break;
    }
    case FieldKind::Vec2: *static_cast<Vec2*>(p) = ReadVec2(v); break;
    case FieldKind::Vec3: *static_cast<Vec3*>(p) = ReadVec3(v); break;
    case FieldKind::Vec4: {
        auto c = ReadComponents(v, XYZW);
        *static_cast<Vec4*>(p) = c ? Vec4((*c)[0], (*c)[1], (*c)[2], (*c)[3]) : Vec4(0);
        break;
    }
    case FieldKind::Rect: {
        auto c = ReadComponents(v, RECT);
        *static_cast<Rect*>(p) = c ? Rect{(*c)[0], (*c)[1], (*c)[2], (*c)[3]} : Rect{};
        break;
    }
    case FieldKind::Curve: {
        // The curve is built aside and replaces the field only once all keys are read, so a bad
        // value leaves the old keys.
        Curve curve;
        RequireArray(v, f.name);
        for (const Json& k : v) {
            auto c = ReadComponents(k, XYZW);
            // A key may also be an object, with x, y, z, w standing for time, value, in tangent
            // and out tangent. An entry that is neither array nor object becomes a key of four
            // zeros.
            auto key = c.value_or(std::array<float, 4>{});
            curve.AddKey({key[0], key[1], key[2], key[3]});
        }
        *static_cast<Curve*>(p) = std::move(curve);
        break;
    }
    case FieldKind::IntList: ReadList<int>(v, f.name, p, ReadInt); break;
    case FieldKind::StringList:
        ReadList<std::string>(v, f.name, p, [](const Json& e) { return ReadText(e).value_or(""); });
        break;
    case FieldKind::FloatList: ReadList<float>(v, f.name, p, ReadFloat); break;
    case FieldKind::Vec3List: ReadList<Vec3>(v, f.name, p, ReadVec3); break;
    case FieldKind::Vec2List: ReadList<Vec2>(v, f.name, p, ReadVec2); break;
    case FieldKind::Record:
        RequireObject(v, f.name);
        JSONLoader::Read(v, *f.elementType(), p);
        break;
    case FieldKind::RecordList: {
        RequireArray(v, f.name);
        const Json& a = v;
        // This list is cleared before its elements are read, so an exception part way leaves the
        // elements read so far, not the old list.
        f.listClear(p);
        for (const Json& element : a) {
            RequireObject(element, f.name);
            // The type is checked before anything is appended, so an unknown or unfitting one adds
            // no element.
            const TypeInfo& type = ElementType(element, f);
            void* made = f.listAppendRecord(p, type);
            // For a polymorphic list the address is taken again from the last element and cast to
            // the start of its full object, because Read needs a pointer to exactly the type it is
            // given.
            if (f.polymorphic && f.listRecordAt) made = dynamic_cast<void*>(f.listRecordAt(p, f.listSize(p) - 1));
            JSONLoader::Read(element, f.polymorphic ? type : *f.elementType(), made);
        }
        break;
    }
    case FieldKind::ComponentList: {
        RequireArray(v, f.name);
        const Json& a = v;
        f.listClear(p);
        for (const Json& element : a) {
            RequireObject(element, f.name);
            const TypeInfo& type = ElementType(element, f);
            // The type check can pass for a non-component when the field declares no element type,
            // so this is tested before one is created.
            if (!type.isComponent) throw FormatError("type \"" + type.name + "\" is not a component");
            std::string name;
            // The name is read ahead because it belongs to the object that NewComponent creates;
            // Read itself only looks up fields. A missing name gives an empty one.
            if (auto it = element.find("Name"); it != element.end()) name = ReadText(*it).value_or("");
            Ref<Component> made = NewComponent(type, name);
            ReadComponent(element, *made);
            // Appended only after it has been read, so a failure never leaves a half-filled
            // component in the list.
            f.listAppendRef(p, made);
        }
        break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::Gradient:
    case FieldKind::Other: break;
    }
}

} // namespace

// ---------------------------------------------------------------- objects

void JSONLoader::Write(const TypeInfo& type, void* object, const std::string* engineName, Json& js) {
    // A null target is left alone without an error, so callers must pass an object such as
    // Json::object(); a default Json would stay null.
    if (!object || js.is_null()) return;
    // "Type" and "Name" share one object with the fields, so a streamed field with either name
    // would overwrite it.
    js["Type"] = type.name;
    if (engineName) js["Name"] = *engineName;
    for (const FieldInfo* f : type.AllFields()) {
        if (!f->marks.streamed) continue;
        WriteField(*f, type.FieldAddress(*f, object), js);
    }
}

// Looks up each streamed field by name and ignores other keys, "Type" included: the caller has
// already chosen the type, and a mismatch is not noticed here. Fields without a key keep their
// value, so an object can be filled from partial JSON.
void JSONLoader::Read(const Json& js, const TypeInfo& type, void* object) {
    if (!object || !js.is_object()) return;
    for (const FieldInfo* f : type.AllFields()) {
        if (!f->marks.streamed) continue;
        auto it = js.find(f->name);
        if (it == js.end()) continue;
        ReadField(*f, type.FieldAddress(*f, object), *it);
    }
}

void JSONLoader::SerializeFieldsToJSON(const Component* obj, Json& js) {
    if (!obj) return;
    const TypeInfo* type = Types::Find(typeid(*obj));
    if (!type) throw ArgumentError("type is not registered: " + obj->TypeName());
    // Write takes a non-const address because it shares its field access with reading; the
    // const_cast only serves that signature.
    Write(*type, TypeInfo::ObjectPointer(const_cast<Component&>(*obj)), &obj->Name(), js);
}

void JSONLoader::SerializeFieldsToJSON(const Record* obj, Json& js) {
    if (!obj) return;
    const TypeInfo* type = Types::Find(typeid(*obj));
    if (!type) throw ArgumentError(std::string("type is not registered: ") + typeid(*obj).name());
    // A Record has no name of its own, so "Name" is written only when the object turns out to be a
    // DataAsset.
    auto* asset = dynamic_cast<const DataAsset*>(obj);
    Write(*type, dynamic_cast<void*>(const_cast<Record*>(obj)), asset ? &asset->Name() : nullptr, js);
}

// Fills an existing component in place. Its object name is not changed, even if the JSON holds a
// "Name".
void JSONLoader::SerializeJSONToFields(const Json& js, Component* obj) {
    if (!obj) return;
    ReadComponent(js, *obj);
}

void JSONLoader::SerializeJSONToFields(const Json& js, Record* obj) {
    if (!obj) return;
    const TypeInfo* type = Types::Find(typeid(*obj));
    if (!type) throw ArgumentError(std::string("type is not registered: ") + typeid(*obj).name());
    // As when writing, the cast to void* gives the start of the runtime object, matching the type
    // found from typeid.
    Read(js, *type, dynamic_cast<void*>(obj));
}

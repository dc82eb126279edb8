#pragma once
// Reflection: one Describe function beside each class names its fields, in order, with their
// markers. It drives the JSON form, creation by type name and is-a tests. Each layer registers its
// types in one explicit list, so that classes named only by data files survive static linking.
//
//   class SubplotBodyTypeNodeComponent : public SubplotComponents {
//   public:
//       static void Describe(Type<SubplotBodyTypeNodeComponent>& type) {
//           type.Streamed("myHumanId", &SubplotBodyTypeNodeComponent::myHumanId);
//       }
//   ...
//   Types::Register<SubplotBodyTypeNodeComponent, SubplotComponents>("SubplotBodyTypeNodeComponent");

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

/// Base of record classes that may stand in polymorphic lists (std::vector<std::shared_ptr<R>>).
class Record {
public:
    virtual ~Record() = default;
};

/// Names and values of one enumeration.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;

    /// By member name (optionally ignoring case), or a text of decimal digits for that value.
    std::optional<int> Parse(std::string_view text, bool ignoreCase = true) const;
    /// The member's name; the number as text when it names none.
    std::string NameOf(int value) const;
};

class Enums {
public:
    template <typename E>
    static void Register(std::string name, std::vector<std::pair<std::string, E>> members) {
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : members) info.members.emplace_back(n, int(v));
        Add(typeid(E), std::move(info));
    }
    template <typename E>
    static const EnumInfo& Of() {
        return Get(typeid(E));
    }
    template <typename E>
    static std::string Name(E value) {
        return Of<E>().NameOf(int(value));
    }
    /// Parses ignoring case; none when the text names no member.
    template <typename E>
    static std::optional<E> Parse(std::string_view text) {
        auto v = Of<E>().Parse(text, true);
        return v ? std::optional<E>(E(*v)) : std::nullopt;
    }
    static const EnumInfo* Find(std::string_view name);
    static bool IsRegistered(const std::type_info& type);

private:
    static void Add(const std::type_info& type, EnumInfo info);
    static const EnumInfo& Get(const std::type_info& type);
};

enum class FieldKind {
    Other, // not handled by the JSON form
    Bool,
    Int,
    Float,
    String,
    OptString, // absent and empty differ
    Enum,
    Color,
    Quat,
    Vec2,
    Vec3,
    Vec4,
    Rect,
    Curve,
    Gradient,
    IntList,
    StringList,
    FloatList,
    Vec3List,
    Vec2List,
    ComponentRef,  // Ref<T>, T a component
    ObjectRef,     // Ref<Object>
    Record,        // a nested record with its own Describe
    RecordList,    // std::vector<R> or std::vector<std::shared_ptr<R>>
    ComponentList, // std::vector<Ref<T>>
};

/// Markers of a field.
struct FieldMarks {
    bool streamed = false;
    bool deep = false;
    bool check = false; // the check marker that authoring validation reads
    std::string prop;   // free text carried by the streamed marker
};
constexpr struct DeepTag {
} Deep;
constexpr struct CheckTag {
} Check;
struct Prop {
    std::string text;
};

struct TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    FieldMarks marks;
    const std::type_info* cppType = nullptr;
    /// The record, element or component type, for the kinds that have one.
    const TypeInfo* (*elementType)() = nullptr;
    const EnumInfo* (*enumInfo)() = nullptr;
    bool polymorphic = false; // record list of shared pointers

    const TypeInfo* owner = nullptr; // the type that declares the field
    /// From a pointer to the declaring type to the field.
    std::function<void*(void*)> address;

    // Enum fields, as their integer value.
    int (*getEnum)(void* field) = nullptr;
    void (*setEnum)(void* field, int value) = nullptr;
    // Component and object references.
    Ref<Component> (*getRef)(void* field) = nullptr;
    void (*setRef)(void* field, Ref<Component> value) = nullptr;
    // Lists of records and components.
    size_t (*listSize)(void* field) = nullptr;
    void* (*listAt)(void* field, size_t index) = nullptr; // record address
    void (*listClear)(void* field) = nullptr;
    /// Appends a default element of `concrete` (a record type) and answers its address.
    void* (*listAppendRecord)(void* field, const TypeInfo& concrete) = nullptr;
    void (*listAppendRef)(void* field, Ref<Component> value) = nullptr;
    Ref<Component> (*listRefAt)(void* field, size_t index) = nullptr;
    /// Polymorphic record lists: the element as a Record, whose runtime type the JSON form names.
    Record* (*listRecordAt)(void* field, size_t index) = nullptr;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    bool isRecord = false;
    std::vector<FieldInfo> fields; // own fields, in declaration order
    /// For components: a new instance and its cloner. For records: a new default instance.
    std::function<std::unique_ptr<Component>()> createComponent;
    Component::Cloner cloner = nullptr;
    std::function<std::shared_ptr<Record>()> createShared; // polymorphic records
    /// From a pointer to this type to a pointer to its reflected base.
    void* (*toBase)(void*) = nullptr;

    /// Fields of the base types first, then the own ones.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    bool IsA(const TypeInfo& other) const;
    /// Adds a new component of this type to the object (creation hook included).
    Ref<Component> AddTo(Object& object) const;
    /// The address of a field (own or inherited) inside an object of this type.
    void* FieldAddress(const FieldInfo& field, void* object) const;
    /// The object pointer that FieldAddress expects, from a component of this type.
    static void* ObjectPointer(Component& c) { return dynamic_cast<void*>(&c); }
};

template <typename T>
class Type;

class Types {
public:
    /// Registers T under `name` (a nested class is written Outer+Inner). Base is its reflected base
    /// class, or void. T::Describe(Type<T>&) is called when present.
    template <typename T, typename Base = void>
    static TypeInfo& Register(std::string name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    template <typename T>
    static const TypeInfo& Of() {
        if (auto* t = Find(typeid(T))) return *t;
        throw ArgumentError(std::string("type is not registered: ") + typeid(T).name());
    }
    /// The registered name of a component's runtime type, or its C++ name.
    static std::string NameOf(const std::type_info& type);
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Add(const std::type_info& type, std::string name);
};

// ---------------------------------------------------------------------------------------------
namespace reflect {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsComponentRef : std::false_type {};
template <typename T>
struct IsComponentRef<Ref<T>> : std::bool_constant<!std::is_same_v<T, Object>> {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <typename T>
concept Described = requires(Type<T>& t) { T::Describe(t); };

template <typename M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) return FieldKind::OptString;
    else if constexpr (std::is_enum_v<M>) return FieldKind::Enum;
    else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
    else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Vec4>) return FieldKind::Vec4;
    else if constexpr (std::is_same_v<M, Rect>) return FieldKind::Rect;
    else if constexpr (std::is_same_v<M, Curve>) return FieldKind::Curve;
    else if constexpr (std::is_same_v<M, Gradient>) return FieldKind::Gradient;
    else if constexpr (std::is_same_v<M, std::vector<int>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>) return FieldKind::StringList;
    else if constexpr (std::is_same_v<M, std::vector<float>>) return FieldKind::FloatList;
    else if constexpr (std::is_same_v<M, std::vector<Vec3>>) return FieldKind::Vec3List;
    else if constexpr (std::is_same_v<M, std::vector<Vec2>>) return FieldKind::Vec2List;
    else if constexpr (IsRef<M>::value) {
        if constexpr (std::is_same_v<typename IsRef<M>::Target, Object>) return FieldKind::ObjectRef;
        else return FieldKind::ComponentRef;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        if constexpr (IsComponentRef<E>::value) return FieldKind::ComponentList;
        else if constexpr (IsShared<E>::value) return FieldKind::RecordList;
        else if constexpr (Described<E>) return FieldKind::RecordList;
        else return FieldKind::Other;
    } else if constexpr (Described<M>) return FieldKind::Record;
    else return FieldKind::Other;
}

template <typename R>
const TypeInfo* TypeOf() {
    return &Types::Of<R>();
}

} // namespace reflect

/// What a Describe function fills in.
template <typename T>
class Type {
public:
    explicit Type(TypeInfo& info) : myInfo(info) {}

    /// A field that takes part in the JSON form.
    template <typename M, typename... Marks>
    Type& Streamed(std::string name, M T::* member, Marks&&... marks) {
        FieldInfo& f = Add(std::move(name), member);
        f.marks.streamed = true;
        (Mark(f, std::forward<Marks>(marks)), ...);
        return *this;
    }
    /// A public field that is reflected but not streamed.
    template <typename M, typename... Marks>
    Type& Field(std::string name, M T::* member, Marks&&... marks) {
        FieldInfo& f = Add(std::move(name), member);
        (Mark(f, std::forward<Marks>(marks)), ...);
        return *this;
    }
    TypeInfo& Info() { return myInfo; }

private:
    static void Mark(FieldInfo& f, DeepTag) { f.marks.deep = true; }
    static void Mark(FieldInfo& f, CheckTag) { f.marks.check = true; }
    static void Mark(FieldInfo& f, Prop p) { f.marks.prop = std::move(p.text); }

    template <typename M>
    FieldInfo& Add(std::string name, M T::* member) {
        using namespace reflect;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = KindOf<M>();
        f.cppType = &typeid(M);
        f.owner = &myInfo;
        f.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        if constexpr (std::is_enum_v<M>) {
            f.enumInfo = [] { return &Enums::Of<M>(); };
            f.getEnum = [](void* p) { return int(*static_cast<M*>(p)); };
            f.setEnum = [](void* p, int v) { *static_cast<M*>(p) = M(v); };
        } else if constexpr (IsRef<M>::value) {
            using C = typename IsRef<M>::Target;
            if constexpr (!std::is_same_v<C, Object>) {
                if constexpr (Described<C>) f.elementType = &TypeOf<C>;
                f.getRef = [](void* p) { return Ref<Component>(static_cast<M*>(p)->Block()); };
                f.setRef = [](void* p, Ref<Component> v) { *static_cast<M*>(p) = v.template As<C>(); };
            }
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            if constexpr (IsComponentRef<E>::value) {
                using C = typename IsRef<E>::Target;
                if constexpr (Described<C>) f.elementType = &TypeOf<C>;
                f.listSize = [](void* p) { return static_cast<M*>(p)->size(); };
                f.listClear = [](void* p) { static_cast<M*>(p)->clear(); };
                f.listAppendRef = [](void* p, Ref<Component> v) { static_cast<M*>(p)->push_back(v.template As<C>()); };
                f.listRefAt = [](void* p, size_t i) { return Ref<Component>((*static_cast<M*>(p))[i].Block()); };
            } else if constexpr (IsShared<E>::value) {
                using R = typename IsShared<E>::Element;
                f.polymorphic = true;
                f.elementType = &TypeOf<R>;
                f.listSize = [](void* p) { return static_cast<M*>(p)->size(); };
                f.listClear = [](void* p) { static_cast<M*>(p)->clear(); };
                f.listAt = [](void* p, size_t i) -> void* { return (*static_cast<M*>(p))[i].get(); };
                if constexpr (std::is_base_of_v<Record, R>)
                    f.listRecordAt = [](void* p, size_t i) -> Record* { return (*static_cast<M*>(p))[i].get(); };
                f.listAppendRecord = [](void* p, const TypeInfo& concrete) -> void* {
                    std::shared_ptr<Record> made = concrete.createShared ? concrete.createShared() : nullptr;
                    auto typed = std::dynamic_pointer_cast<R>(made);
                    if (!typed) throw ArgumentError("type " + concrete.name + " does not fit this list");
                    static_cast<M*>(p)->push_back(typed);
                    return typed.get();
                };
            } else if constexpr (Described<E>) {
                f.elementType = &TypeOf<E>;
                f.listSize = [](void* p) { return static_cast<M*>(p)->size(); };
                f.listClear = [](void* p) { static_cast<M*>(p)->clear(); };
                f.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
                f.listAppendRecord = [](void* p, const TypeInfo&) -> void* {
                    static_cast<M*>(p)->emplace_back();
                    return &static_cast<M*>(p)->back();
                };
            }
        } else if constexpr (Described<M>) {
            f.elementType = &TypeOf<M>;
        }
        myInfo.fields.push_back(std::move(f));
        return myInfo.fields.back();
    }

    TypeInfo& myInfo;
};

template <typename T, typename Base>
TypeInfo& Types::Register(std::string name) {
    TypeInfo& info = Add(typeid(T), std::move(name));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.base = &Of<Base>();
        info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
            info.cloner = &detail::CloneAs<T>;
        }
    } else {
        info.isRecord = true;
        if constexpr (std::is_base_of_v<Record, T> && !std::is_abstract_v<T>)
            info.createShared = [] { return std::shared_ptr<Record>(std::make_shared<T>()); };
    }
    if constexpr (reflect::Described<T>) {
        Type<T> type(info);
        T::Describe(type);
    }
    return info;
}

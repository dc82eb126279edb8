#pragma once
// A reference from a node component to an engine object set by an author: the object itself and a
// description of it (its path, id and name) that authors see when the object cannot be reached. The
// player leaves the description as it was stored.
//
// Components and scene objects are held by Ref, so a destroyed one reads as none; assets (clips,
// sprites, meshes) are held by shared pointer.

#include "engine/audio/Clip.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Flow {

template <typename T>
class ObjectRef {
public:
    static constexpr bool IS_SCENE_OBJECT = std::is_base_of_v<Component, T> || std::is_same_v<Object, T>;
    using Holder = std::conditional_t<IS_SCENE_OBJECT, Ref<T>, std::shared_ptr<T>>;

    Holder obj;
    std::string path;
    std::string GUID;
    std::string objName;

    ObjectRef() = default;
    ObjectRef(Holder object) : obj(std::move(object)) { RefreshDescription(); }

    /// A reference to `object` when it is a T; an empty one otherwise.
    template <typename U>
    static ObjectRef From(const std::shared_ptr<U>& object)
        requires(!IS_SCENE_OBJECT)
    {
        if constexpr (std::is_convertible_v<U*, T*>) return ObjectRef(std::shared_ptr<T>(object));
        else if constexpr (std::is_polymorphic_v<U>) return ObjectRef(std::dynamic_pointer_cast<T>(object));
        else return ObjectRef();
    }
    template <typename U>
    static ObjectRef From(const Ref<U>& object)
        requires IS_SCENE_OBJECT
    {
        if constexpr (std::is_same_v<Object, T>) {
            if constexpr (std::is_same_v<Object, U>) return ObjectRef(object);
            else return object ? ObjectRef(object->ObjectRef()) : ObjectRef();
        } else {
            return ObjectRef(object.template As<T>());
        }
    }

    /// The held object, or none (a destroyed scene object is none).
    T* Get() const { return obj ? &*obj : nullptr; }
    operator const Holder&() const { return obj; }
    explicit operator bool() const { return Get() != nullptr; }

    /// By the engine's equality: a destroyed object equals none.
    template <typename U>
        requires(!std::is_base_of_v<ObjectRef, U>)
    bool Equals(const U& object) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(Target(object));
    }
    bool Equals(const ObjectRef& other) const { return Equals(other.obj); }
    /// The identity of the reference, not of what it holds.
    size_t Hash() const { return std::hash<const void*>{}(this); }

    /// Keeps the description in step with the object; authors' tools fill it, the player has none.
    void RefreshDescription() {}

private:
    template <typename U>
    static const void* Target(const std::shared_ptr<U>& p) {
        return p.get();
    }
    template <typename U>
    static const void* Target(const Ref<U>& r) {
        return r.Get();
    }
    static const void* Target(std::nullptr_t) { return nullptr; }
};

template <typename R>
concept AnObjectRef = requires(const R& r) {
    typename R::Holder;
    r.Equals(nullptr);
};

/// A component's reference field may be missing (authors' tools make it); a missing reference is
/// neither equal nor unequal to anything.
template <AnObjectRef R, typename U>
bool operator==(const std::optional<R>& ref, const U& object) {
    return ref && ref->Equals(object);
}
template <AnObjectRef R, typename U>
bool operator!=(const std::optional<R>& ref, const U& object) {
    return ref && !ref->Equals(object);
}

/// The reference that the audio node component plays.
class ObjectRefAudioClip : public ObjectRef<audio::Clip> {
public:
    ObjectRefAudioClip() = default;
    ObjectRefAudioClip(std::shared_ptr<audio::Clip> clip) : ObjectRef(std::move(clip)) {}
};

} // namespace Flow

#pragma once
// Objects and components: the scene is a tree of Objects, each with a transform, ordered children
// and ordered components. Components carry behaviour and get their hooks called by the Engine.
//
// Hook order for a component: Awake (created: inside the call that adds it to an active object, else
// at the object's first activation; during a scene build or a clone, after the whole tree stands),
// OnEnable (shown), Start (before its first Update), Update, LateUpdate, OnDisable (hidden), OnDestroy.
// A component that does not override Update or LateUpdate costs nothing per frame.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Object;
class Scene;
class Component;
struct TypeInfo;

namespace detail {
struct RoutineState;
}
namespace engine_internal {
class PassList;
void EnableComponent(Component& c);
void DisableComponent(Component& c);
void StopRoutinesOf(Component& c);
void CancelInvokesOf(Component& c);
void RunStarts();
void CallUpdate(Component* c);
void CallLateUpdate(Component* c);
PassList& Updaters();
PassList& LateUpdaters();
void FreeGraveyard();
} // namespace engine_internal

/// Destroying an object or component is deferred to the end of the frame unless asked otherwise.
enum class DestroyMode { Deferred, Immediate };

class Component {
public:
    Component() = default;
    virtual ~Component();

    /// Copying is cloning: every field is carried; the copy belongs to no object until it is attached.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    // ---- hooks, all optional ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Every frame while enabled and active. Not overriding it removes the component from the pass.
    virtual void Update();
    /// After animation and look-at, every frame. Not overriding it removes the component from the pass.
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    /// Lower runs earlier in the Update and LateUpdate passes; read once, when first scheduled.
    virtual int ExecutionOrder() const { return 0; }

    // ---- state ----
    Object& GetObject() const;
    Ref<Object> ObjectRef() const;
    bool HasObject() const { return myObject != nullptr; }
    const std::string& Name() const;
    bool IsEnabled() const { return myEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return myDestroyed; }
    bool HasAwoken() const { return myAwoken; }
    /// The registered type name, or the C++ name when the class is not registered.
    std::string TypeName() const;
    /// "name (TypeName)", the text form that reaches logs and analytics.
    std::string ToString() const;

    Ref<Component> SelfRef() const { return Ref<Component>(myBlock); }
    template <typename T>
    Ref<T> Self() const {
        return Ref<Component>(myBlock).As<T>();
    }
    const std::shared_ptr<RefBlock>& Block() const { return myBlock; }

    // Sibling components, forwarded to the object.
    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;

    // ---- delayed calls: fire even while the object is hidden; dropped when the component is destroyed ----
    int Invoke(std::function<void()> call, float seconds);
    void CancelInvoke(int id);
    void CancelInvokes();

    // ---- routines: end when the object is hidden or the component is disabled ----
    struct RoutineHandle {
        std::weak_ptr<detail::RoutineState> state;
        bool IsRunning() const;
    };
    RoutineHandle StartRoutine(class Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Set by Object when it makes the component; clones use it to copy the concrete class.
    using Cloner = Component* (*)(const Component&);
    Cloner GetCloner() const { return myCloner; }

private:
    friend class Object;
    friend class Engine;
    friend class SceneManager;
    friend class engine_internal::PassList;
    friend void engine_internal::EnableComponent(Component&);
    friend void engine_internal::DisableComponent(Component&);
    friend void engine_internal::StopRoutinesOf(Component&);
    friend void engine_internal::CancelInvokesOf(Component&);
    friend void engine_internal::RunStarts();
    friend void engine_internal::CallUpdate(Component*);
    friend void engine_internal::CallLateUpdate(Component*);
    friend engine_internal::PassList& engine_internal::Updaters();
    friend engine_internal::PassList& engine_internal::LateUpdaters();

    Object* myObject = nullptr;
    std::shared_ptr<RefBlock> myBlock;
    Cloner myCloner = nullptr;
    bool myEnabled = true;
    bool myAwoken = false;
    bool myStarted = false;
    bool myDestroyed = false;
    bool myOnEnabledCalled = false; // OnEnable ran more recently than OnDisable
    bool myNoUpdate = false;        // learned: Update is not overridden
    bool myNoLateUpdate = false;
    int myUpdateSlot = -1;
    int myLateSlot = -1;
    std::vector<std::shared_ptr<detail::RoutineState>> myRoutines;
    std::vector<int> myInvokes;
};

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A new object, a child of `parent`, or a root of the active scene when parent is empty.
    static Ref<Object> Create(std::string name, const Ref<Object>& parent = {});
    /// Deep copy of a sub-tree: Refs inside it point into the copy, Refs outside keep their target,
    /// run-time listeners start empty. Creation hooks run after the whole copy stands (or at first
    /// activation when the copy is inactive).
    static Ref<Object> Instantiate(const Object& source, const Ref<Object>& parent = {},
                                   bool worldPositionStays = false);
    static void Destroy(const Ref<Object>& object, DestroyMode mode = DestroyMode::Deferred);
    static void Destroy(const Ref<Component>& component, DestroyMode mode = DestroyMode::Deferred);
    /// Moves a root object into the scene that survives scene loads.
    static void DontDestroyOnLoad(const Ref<Object>& object);

    Ref<Object> SelfRef() const { return Ref<Object>(myBlock); }
    const std::shared_ptr<RefBlock>& Block() const { return myBlock; }

    // ---- identity ----
    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    int Layer() const { return myLayer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    Scene* GetScene() const;
    bool IsDestroyed() const { return myDestroyed; }
    /// "name (Object)".
    std::string ToString() const { return myName + " (Object)"; }

    // ---- activity ----
    bool ActiveSelf() const { return myActiveSelf; }
    bool ActiveInHierarchy() const { return myActiveInHierarchy; }
    void SetActive(bool active);

    // ---- hierarchy ----
    Object* Parent() const { return myParent; }
    Ref<Object> ParentRef() const;
    Object& Root();
    const std::vector<Object*>& Children() const { return myChildren; }
    size_t ChildCount() const { return myChildren.size(); }
    Object& Child(size_t index) const;
    /// Reparents; with worldPositionStays the world placement is kept.
    void SetParent(const Ref<Object>& parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The direct child of that name (exact match), or empty.
    Ref<Object> Find(std::string_view name) const;
    /// Depth-first search of the sub-tree below this object (this object excluded).
    Ref<Object> FindDeep(std::string_view name, bool ignoreCase = false) const;
    bool IsChildOf(const Object& ancestor) const;
    /// Calls fn on this object and every descendant, parent before children.
    void Walk(const std::function<void(Object&)>& fn);

    // ---- components ----
    template <typename T, typename... A>
    Ref<T> AddComponent(A&&... args);
    /// Adds an already constructed component (made by reflection, say).
    Ref<Component> AddComponent(std::unique_ptr<Component> component, Component::Cloner cloner);
    const std::vector<Component*>& Components() const { return myComponents; }
    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    std::vector<Ref<T>> GetComponents() const;
    /// Self first, then descendants depth-first.
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    /// Self first, then ancestors.
    template <typename T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    int ComponentIndex(const Component& component) const;

    // ---- transform (local values are relative to the parent) ----
    Vec3 LocalPosition() const { return myLocalPosition; }
    Quat LocalRotation() const { return myLocalRotation; }
    Vec3 LocalScale() const { return myLocalScale; }
    Vec3 LocalEulerAngles() const { return math::ToEuler(myLocalRotation); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat r);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    /// The product of the scales on the way up (ignores skew).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat r);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 InverseTransformDirection(Vec3 d) const;
    Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }
    /// Rotates by Euler degrees about the object's own axes.
    void Rotate(Vec3 degrees);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = {0, 1, 0});
    /// Bumped on every change of this object's or an ancestor's transform.
    uint64_t TransformVersion() const;

    /// Count of live objects, for statistics.
    static size_t LiveCount();

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Templates;
    friend void engine_internal::FreeGraveyard();

    explicit Object(std::string name);
    static Object* Make(std::string name, Object* parent, Scene* scene);
    /// Moves components that tasks still pin out of a dead sub-tree into `out`.
    static void ReleasePinned(Object& dead, std::vector<Component*>& out);
    void AttachComponent(Component* c);
    void PropagateActive(bool parentActive);
    void MarkTransformDirty();
    void DestroyNow();
    void DetachFromParent();
    /// The objects of a clone, Refs and component slots registered; the components come after.
    struct PendingCopy;
    static Object* CopyTree(const Object& source, Object* parent, refs::RemapTable& table,
                            std::vector<PendingCopy>& pending);

    std::string myName;
    std::shared_ptr<RefBlock> myBlock;
    Scene* myScene = nullptr;
    Object* myParent = nullptr;
    std::vector<Object*> myChildren;      // owned
    std::vector<Component*> myComponents; // owned
    int myLayer = 0;
    bool myActiveSelf = true;
    bool myActiveInHierarchy = false;
    bool myDestroyed = false;
    bool myDestroyQueued = false;

    Vec3 myLocalPosition{0};
    Quat myLocalRotation{1, 0, 0, 0};
    Vec3 myLocalScale{1};
    mutable Mat4 myLocalToWorld{1};
    mutable bool myWorldDirty = true;
    mutable uint64_t myTransformVersion = 1;
};

// ---------------------------------------------------------------------------------------------

namespace detail {
template <typename T>
Component* CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return new T(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
} // namespace detail

template <typename T, typename... A>
Ref<T> Object::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return AddComponent(std::make_unique<T>(std::forward<A>(args)...), &detail::CloneAs<T>).template As<T>();
}

template <typename T>
Ref<T> Object::GetComponent() const {
    for (Component* c : myComponents)
        if (!c->myDestroyed)
            if (dynamic_cast<T*>(c)) return Ref<Component>(c->myBlock).As<T>();
    return {};
}

template <typename T>
std::vector<Ref<T>> Object::GetComponents() const {
    std::vector<Ref<T>> out;
    for (Component* c : myComponents)
        if (!c->myDestroyed && dynamic_cast<T*>(c)) out.push_back(Ref<Component>(c->myBlock).As<T>());
    return out;
}

template <typename T>
Ref<T> Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !myActiveInHierarchy) return {};
    if (auto r = GetComponent<T>()) return r;
    for (Object* child : myChildren)
        if (!child->myDestroyed)
            if (auto r = child->GetComponentInChildren<T>(includeInactive)) return r;
    return {};
}

template <typename T>
std::vector<Ref<T>> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    std::function<void(const Object&)> visit = [&](const Object& o) {
        if (o.myDestroyed || (!includeInactive && !o.myActiveInHierarchy)) return;
        for (auto& r : o.GetComponents<T>()) out.push_back(r);
        for (Object* child : o.myChildren) visit(*child);
    };
    visit(*this);
    return out;
}

template <typename T>
Ref<T> Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->myParent)
        if (includeInactive || o->myActiveInHierarchy)
            if (auto r = o->GetComponent<T>()) return r;
    return {};
}

template <typename T>
Ref<T> Component::GetComponent() const {
    return GetObject().GetComponent<T>();
}
template <typename T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return GetObject().GetComponentInChildren<T>(includeInactive);
}
template <typename T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return GetObject().GetComponentInParent<T>(includeInactive);
}

/*
 * Keeps a tree of named objects that own their components and children, and drives component hooks
 * as objects are activated, destroyed and cloned. Activity flows down from a loaded, visible scene
 * root, and PropagateActive runs hooks only where the stored state changes. Enabled components
 * join the shared update lists and leave them when disabled. Transforms are stored locally, and
 * world matrices are computed on demand. Hooks may change the tree during a walk, so activation
 * and destruction walk copied lists and set their flags before calling a hook.
 */
#include "engine/core/Object.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cctype>

using namespace engine_internal;

namespace {
// Changes only in the constructor and destructor, so a destroyed object still counts until it is
// deleted.
size_t gLiveObjects = 0;
// One counter serves all objects, so a version handed out by MarkTransformDirty is never given to
// a second object.
uint64_t gTransformCounter = 1;

std::shared_ptr<RefBlock> NewBlock(Object* o, Component* c) {
    auto b = std::make_shared<RefBlock>();
    b->object = o;
    b->component = c;
    b->alive = true;
    return b;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<Object*>& SiblingList(Object& o, Object* parent, Scene* scene);

/// A copy of a short list, kept on the stack: hooks may change a list while it is walked, and most
/// objects have a handful of children and components, so copying them to the heap would cost an
/// allocation per object on every activation, walk and destruction.
template <typename T>
class Snapshot {
public:
    // Up to 8 pointers stay inline and a ninth sends the whole list to the heap. Only pointers are
    // copied, so callers must still test myDestroyed on what they visit.
    explicit Snapshot(const std::vector<T*>& list) : mySize(list.size()) {
        if (mySize <= INLINE) std::copy(list.begin(), list.end(), myInline);
        else myHeap.assign(list.begin(), list.end());
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    T* const* begin() const { return mySize <= INLINE ? myInline : myHeap.data(); }
    T* const* end() const { return begin() + mySize; }

private:
    static constexpr size_t INLINE = 8;
    size_t mySize;
    T* myInline[INLINE];
    std::vector<T*> myHeap;
};
} // namespace

// ================================================================================ Component

Component::~Component() = default;

// Only the enabled flag is copied. Owner, block, list slots and the awoken and started flags keep
// their defaults, so a clone goes through its own Awake and Start.
Component::Component(const Component& other) : myEnabled(other.myEnabled) {}

// Reached only when a class does not override Update. The flag makes EnableComponent leave the
// component out of the update list from then on.
void Component::Update() { myNoUpdate = true; }
void Component::LateUpdate() { myNoLateUpdate = true; }

// myDestroyed is set before OnDestroy runs, so this throws inside that hook, while ObjectRef and
// Name still reach the owner.
Object& Component::GetObject() const {
    if (!myObject || myDestroyed) throw NullReferenceError("component has no object (destroyed or detached)");
    return *myObject;
}

Ref<Object> Component::ObjectRef() const { return myObject ? myObject->SelfRef() : Ref<Object>(); }

const std::string& Component::Name() const {
    static const std::string empty;
    return myObject ? myObject->Name() : empty;
}

bool Component::IsActiveAndEnabled() const {
    return myEnabled && !myDestroyed && myObject && myObject->ActiveInHierarchy();
}

std::string Component::TypeName() const { return Types::NameOf(typeid(*this)); }

std::string Component::ToString() const { return Name() + " (" + TypeName() + ")"; }

namespace engine_internal {

// Rethrows the stored exception to sort it by type. A cancelled task is dropped without a log
// line.
void LogHookFailure(Component& c, const char* hook, std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& ex) {
        Log::Exception(c.ToString() + " " + hook, ex);
    } catch (...) {
        Log::Write(LogLevel::Exception, c.ToString() + " " + hook + ": unknown error");
    }
}

// Enable/disable paths shared by activation and SetEnabled.
void EnableComponent(Component& c);
void DisableComponent(Component& c);

} // namespace engine_internal

void Component::SetEnabled(bool enabled) {
    if (myEnabled == enabled) return;
    myEnabled = enabled;
    // While the object is inactive only the flag changes; PropagateActive reads it at the next
    // activation. Inside Awake myAwoken is already true, so enabling there takes effect at once
    // and the caller's own EnableComponent then returns early.
    if (!myObject || myDestroyed || !myObject->ActiveInHierarchy() || !myAwoken) return;
    if (enabled) EnableComponent(*this);
    else DisableComponent(*this);
}

namespace engine_internal {

void EnableComponent(Component& c) {
    if (c.myOnEnabledCalled || c.myDestroyed) return;
    // Set before the hook so that a SetEnabled(false) inside OnEnable finds an enabled component
    // and runs the matching OnDisable.
    c.myOnEnabledCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.myOnEnabledCalled || c.myDestroyed) return; // disabled again inside OnEnable
    int order = c.ExecutionOrder();
    // A negative slot means the component is not in the list, which prevents a second entry.
    if (!c.myNoUpdate && c.myUpdateSlot < 0) Updaters().Add(&c, order);
    if (!c.myNoLateUpdate && c.myLateSlot < 0) LateUpdaters().Add(&c, order);
    // Queued as a Ref, not a pointer, so that an entry can outlast its component.
    if (!c.myStarted) StartQueue().push_back(c.SelfRef());
}

void DisableComponent(Component& c) {
    if (!c.myOnEnabledCalled) return;
    // Cleared before OnDisable so that a nested disable returns at the first line and the hook
    // runs once per enable. The component has also left both update lists by the time the hook
    // runs.
    c.myOnEnabledCalled = false;
    int order = c.ExecutionOrder();
    if (c.myUpdateSlot >= 0) Updaters().Remove(&c, order);
    if (c.myLateSlot >= 0) LateUpdaters().Remove(&c, order);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

} // namespace engine_internal

// ================================================================================ Object

Object::Object(std::string name) : myName(std::move(name)) {
    myBlock = NewBlock(this, nullptr);
    ++gLiveObjects;
}

// Frees the whole sub-tree without running hooks; OnDisable and OnDestroy belong to DestroyNow.
// Whatever is still in the two lists is owned here, so anything deleted elsewhere must be taken
// out first.
Object::~Object() {
    for (Component* c : myComponents) delete c;
    for (Object* child : myChildren) delete child;
    --gLiveObjects;
}

size_t Object::LiveCount() { return gLiveObjects; }

// Takes components with a nonzero pin count out of a dead tree so that ~Object does not delete
// them. They lose their owner and pass to the caller through out.
void Object::ReleasePinned(Object& dead, std::vector<Component*>& out) {
    std::erase_if(dead.myComponents, [&](Component* c) {
        if (c->myBlock->pins == 0) return false;
        c->myObject = nullptr;
        out.push_back(c);
        return true;
    });
    for (Object* child : dead.myChildren) ReleasePinned(*child, out);
}

// A parent takes precedence over the scene, and only roots store a scene. The active state is
// written directly because a new object has no components whose hooks would have to run.
Object* Object::Make(std::string name, Object* parent, Scene* scene) {
    auto* o = new Object(std::move(name));
    if (parent) {
        o->myParent = parent;
        parent->myChildren.push_back(o);
        o->myLayer = parent->myLayer;
        o->myActiveInHierarchy = parent->myActiveInHierarchy;
    } else if (scene) {
        o->myScene = scene;
        scene->myRoots.push_back(o);
        o->myActiveInHierarchy = scene->myLoaded && !scene->myHidden;
    }
    return o;
}

Ref<Object> Object::Create(std::string name, const Ref<Object>& parent) {
    // A Ref with a block but no live target once pointed at something, which is an error. A Ref
    // with no block means no parent, and the object becomes a root of the active scene.
    if (parent.Block() && !parent) throw NullReferenceError("Object::Create under a destroyed parent");
    Object* p = parent.Get();
    return Make(std::move(name), p, p ? nullptr : &SceneManager::ActiveScene())->SelfRef();
}

Ref<Object> Object::ParentRef() const { return myParent ? myParent->SelfRef() : Ref<Object>(); }

Object& Object::Root() {
    Object* o = this;
    while (o->myParent) o = o->myParent;
    return *o;
}

Scene* Object::GetScene() const {
    const Object* o = this;
    while (o->myParent) o = o->myParent;
    return o->myScene;
}

Object& Object::Child(size_t index) const {
    if (index >= myChildren.size())
        throw OutOfRangeError("child index " + std::to_string(index) + " out of range for " + myName);
    return *myChildren[index];
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw OutOfRangeError("layer must be 0..31");
    myLayer = layer;
}

void Object::SetLayerRecursively(int layer) {
    Walk([layer](Object& o) { o.SetLayer(layer); });
}

void Object::Walk(const std::function<void(Object&)>& fn) {
    fn(*this);
    // Copied after fn has run on this object, so children that fn adds here are visited too.
    Snapshot children(myChildren);
    for (Object* c : children)
        if (!c->myDestroyed) c->Walk(fn);
}

// ---------------------------------------------------------------- activity

void Object::SetActive(bool active) {
    if (myActiveSelf == active) return;
    myActiveSelf = active;
    bool parentActive;
    if (myParent) parentActive = myParent->myActiveInHierarchy;
    else parentActive = myScene && myScene->myLoaded && !myScene->myHidden;
    PropagateActive(parentActive);
}

void Object::PropagateActive(bool parentActive) {
    bool now = myActiveSelf && parentActive && !myDestroyed;
    // Descendants depend on this object only through this state, so an unchanged value ends the
    // walk. An object switched on under a hidden parent stops here with only myActiveSelf changed.
    if (now == myActiveInHierarchy) return;
    // Stored before any hook runs, so that a nested SetActive compares against the new state and
    // can reverse it.
    myActiveInHierarchy = now;
    Snapshot components(myComponents);
    Snapshot children(myChildren);
    if (now) {
        for (Component* c : components) {
            if (c->myDestroyed) continue;
            // Awake runs once in a component's life, at the first activation of its object, even
            // when the component itself is disabled.
            if (!c->myAwoken) {
                c->myAwoken = true;
                Guarded(*c, "Awake", [&] { c->Awake(); });
            }
            if (!myActiveInHierarchy) return; // hidden again by a hook
            if (c->myEnabled && !c->myDestroyed) EnableComponent(*c);
            if (!myActiveInHierarchy) return;
        }
        // A hook may have moved a child elsewhere; SetParent has then already settled its
        // activity, so it is skipped here.
        for (Object* child : children)
            if (!child->myDestroyed && child->myParent == this) child->PropagateActive(myActiveInHierarchy);
    } else {
        for (Component* c : components) {
            if (c->myDestroyed) continue;
            DisableComponent(*c);
            // Routines stop even for a component that was not enabled. Pending invokes are left
            // alone here and cancelled on destruction.
            StopRoutinesOf(*c);
        }
        for (Object* child : children)
            if (!child->myDestroyed && child->myParent == this) child->PropagateActive(false);
    }
}

// ---------------------------------------------------------------- components

Ref<Component> Object::AddComponent(std::unique_ptr<Component> component, Component::Cloner cloner) {
    if (myDestroyed) throw NullReferenceError("AddComponent on a destroyed object " + myName);
    if (!component) throw ArgumentError("AddComponent with no component");
    // From here the object owns the component through myComponents.
    Component* c = component.release();
    c->myObject = this;
    c->myBlock = NewBlock(nullptr, c);
    if (cloner) c->myCloner = cloner;
    myComponents.push_back(c);
    // Taken before the hooks, because Awake may destroy the component; the caller then receives an
    // empty Ref.
    Ref<Component> ref(c->myBlock);
    if (myActiveInHierarchy) {
        c->myAwoken = true;
        Guarded(*c, "Awake", [&] { c->Awake(); });
        // Awake may have hidden the object, or disabled or destroyed the component, so all three
        // are checked again.
        if (myActiveInHierarchy && c->myEnabled && !c->myDestroyed) EnableComponent(*c);
    }
    return ref;
}

int Object::ComponentIndex(const Component& component) const {
    for (size_t i = 0; i < myComponents.size(); ++i)
        if (myComponents[i] == &component) return int(i);
    return -1;
}

// ---------------------------------------------------------------- hierarchy

namespace {
std::vector<Object*>& SiblingList(Object& o, Object* parent, Scene* scene) {
    (void)o;
    // The scene is used only without a parent, so callers must make sure that one of the two is
    // set.
    if (parent) return const_cast<std::vector<Object*>&>(parent->Children());
    return const_cast<std::vector<Object*>&>(scene->Roots());
}
} // namespace

void Object::DetachFromParent() {
    // For an object with neither parent nor scene, its own child list serves as a marker for
    // "nothing to leave". Afterwards both links are null, and the caller must attach the object
    // again or bury it.
    auto& list = myParent ? myParent->myChildren : (myScene ? myScene->myRoots : myChildren);
    if (&list == &myChildren) return;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    myParent = nullptr;
    myScene = nullptr;
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->myParent)
        if (o == &ancestor) return true;
    return false;
}

void Object::SetParent(const Ref<Object>& parentRef, bool worldPositionStays) {
    Object* parent = parentRef.Get();
    if (parentRef.Block() && !parent) throw NullReferenceError("SetParent to a destroyed object");
    // With no new parent this returns only for an object that is already a scene root; one without
    // a scene goes on and gets one.
    if (parent == myParent && (parent || myScene)) return;
    if (parent && parent->IsChildOf(*this)) throw ArgumentError("SetParent would make a cycle: " + myName);
    // World values and the scene come from the current ancestors, so they must be read before
    // DetachFromParent clears the links.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    Scene* scene = GetScene();
    if (!scene) scene = &SceneManager::ActiveScene();
    DetachFromParent();
    if (parent) {
        myParent = parent;
        parent->myChildren.push_back(this);
    } else {
        myScene = scene;
        scene->myRoots.push_back(this);
    }
    if (worldPositionStays) {
        if (parent) {
            myLocalPosition = parent->InverseTransformPoint(worldPos);
            myLocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            Vec3 ps = parent->LossyScale();
            // An axis on which the parent has zero scale gets 0 instead of a division by zero.
            // Otherwise a world scale of 6 under a parent scale of 2 becomes a local 3.
            myLocalScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            myLocalPosition = worldPos;
            myLocalRotation = worldRot;
            myLocalScale = worldScale;
        }
    }
    // Must precede PropagateActive, so that Awake and OnEnable see the new world position.
    MarkTransformDirty();
    bool parentActive = parent ? parent->myActiveInHierarchy : (myScene->myLoaded && !myScene->myHidden);
    PropagateActive(parentActive);
}

int Object::SiblingIndex() const {
    const auto& list = myParent ? myParent->myChildren : (myScene ? myScene->myRoots : myChildren);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return int(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!myParent && !myScene) return;
    auto& list = SiblingList(*this, myParent, myScene);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    // The index is the final position. Moving A to 2 in A B C D erases it first, then inserts into
    // B C D, giving B C A D. An index past the end lands on the last place, which SetAsLastSibling
    // relies on.
    index = std::clamp(index, 0, int(list.size()) - 1);
    // Already there: a holder kept first under thousands of siblings would move them all twice.
    if (it - list.begin() == index) return;
    list.erase(it);
    list.insert(list.begin() + index, this);
}

void Object::SetAsLastSibling() {
    if (!myParent && !myScene) return;
    SetSiblingIndex(int(SiblingList(*this, myParent, myScene).size()));
}

Ref<Object> Object::Find(std::string_view name) const {
    for (Object* c : myChildren)
        if (!c->myDestroyed && c->myName == name) return c->SelfRef();
    return {};
}

// Searches depth first: a match below the first child wins over a second child that matches
// directly.
Ref<Object> Object::FindDeep(std::string_view name, bool ignoreCase) const {
    for (Object* c : myChildren) {
        if (c->myDestroyed) continue;
        if (ignoreCase ? EqualsIgnoreCase(c->myName, name) : c->myName == name) return c->SelfRef();
        if (auto r = c->FindDeep(name, ignoreCase)) return r;
    }
    return {};
}

// ---------------------------------------------------------------- transform

void Object::MarkTransformDirty() {
    // A dirty object's descendants are dirty already (computing a child's matrix cleans its parents),
    // and their versions moved when they became dirty, so the walk can stop there.
    myWorldDirty = true;
    myTransformVersion = ++gTransformCounter;
    for (Object* c : myChildren)
        if (!c->myWorldDirty) c->MarkTransformDirty();
}

uint64_t Object::TransformVersion() const { return myTransformVersion; }

void Object::SetLocalPosition(Vec3 p) {
    myLocalPosition = p;
    MarkTransformDirty();
}
void Object::SetLocalRotation(Quat r) {
    // Four zeros become the identity, and any other value is normalised, so stored rotations have
    // unit length.
    myLocalRotation = math::SafeRotation(r);
    MarkTransformDirty();
}
void Object::SetLocalScale(Vec3 s) {
    myLocalScale = s;
    MarkTransformDirty();
}
void Object::SetLocalPositionAndRotation(Vec3 p, Quat r) {
    myLocalPosition = p;
    myLocalRotation = math::SafeRotation(r);
    MarkTransformDirty();
}

// Computing the matrix cleans every dirty ancestor on the way, which keeps the rule that a clean
// object has clean parents. MarkTransformDirty depends on it to stop early. A const read may
// therefore write the caches of this object and its ancestors.
const Mat4& Object::LocalToWorld() const {
    if (myWorldDirty) {
        Mat4 local = math::TRS(myLocalPosition, myLocalRotation, myLocalScale);
        myLocalToWorld = myParent ? myParent->LocalToWorld() * local : local;
        myWorldDirty = false;
    }
    return myLocalToWorld;
}

Mat4 Object::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Object::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Object::Rotation() const {
    Quat r = myLocalRotation;
    // Multiplies the local rotations instead of reading the matrix, where scale is mixed into the
    // axes.
    for (Object* p = myParent; p; p = p->myParent) r = p->myLocalRotation * r;
    return r;
}

// Multiplies axis by axis and ignores rotation. A child turned 90 degrees about Z under a parent
// scaled (2, 1, 1) reports x = 2, although its x axis lies along the parent's unscaled y.
Vec3 Object::LossyScale() const {
    Vec3 s = myLocalScale;
    for (Object* p = myParent; p; p = p->myParent) s *= p->myLocalScale;
    return s;
}

void Object::SetPosition(Vec3 p) { SetLocalPosition(myParent ? myParent->InverseTransformPoint(p) : p); }

void Object::SetRotation(Quat r) {
    // With a parent, the zero quaternion must become the identity before the product; otherwise it
    // would stay zero, be stored as the identity and leave the object with its parent's rotation.
    SetLocalRotation(myParent ? glm::inverse(myParent->Rotation()) * math::SafeRotation(r) : r);
}

void Object::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Object::TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
Vec3 Object::InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
// Uses rotation alone, so a direction keeps its length whatever the scale; TransformPoint applies
// scale and position as well.
Vec3 Object::TransformDirection(Vec3 d) const { return Rotation() * d; }
Vec3 Object::InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

// Multiplying on the right turns about the object's own axes; RotateAround multiplies on the left
// and turns about a world axis.
void Object::Rotate(Vec3 degrees) { SetLocalRotation(myLocalRotation * math::Euler(degrees)); }

void Object::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // With the origin as point and 90 degrees about +Y, an object at (1, 0, 0) moves to (0, 0,
    // -1).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

// A target at the object's own position gives a zero direction, and the world rotation becomes the
// identity.
void Object::LookAt(Vec3 target, Vec3 up) { SetRotation(math::LookRotation(target - Position(), up)); }

// ---------------------------------------------------------------- destruction

void Object::Destroy(const Ref<Object>& object, DestroyMode mode) {
    Object* o = object.Get();
    if (!o || o->myDestroyed) return;
    if (mode == DestroyMode::Immediate) {
        o->DestroyNow();
    } else if (!o->myDestroyQueued) {
        o->myDestroyQueued = true;
        DestroyQueue().push_back(object);
    }
}

void Object::Destroy(const Ref<Component>& component, DestroyMode mode) {
    Component* c = component.Get();
    if (!c || c->myDestroyed) return;
    if (mode == DestroyMode::Deferred) {
        ComponentDestroyQueue().push_back(component);
        return;
    }
    // OnDisable runs before myDestroyed is set, so GetObject still works in it. OnDestroy runs
    // only after an Awake, and Refs go empty only after OnDestroy.
    if (c->myOnEnabledCalled) DisableComponent(*c);
    StopRoutinesOf(*c);
    CancelInvokesOf(*c);
    bool awoken = c->myAwoken;
    c->myDestroyed = true;
    if (awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    c->myBlock->alive = false;
    if (Object* o = c->myObject) {
        auto& list = o->myComponents;
        auto it = std::find(list.begin(), list.end(), c);
        // Leaving the list keeps ~Object from deleting a component that has been handed to Bury.
        if (it != list.end()) list.erase(it);
    }
    Bury(c);
}

void Object::DestroyNow() {
    if (myDestroyed) return;
    // Hidden first: OnDisable runs through the sub-tree, then OnDestroy, then the Refs go empty.
    myDestroyed = true;
    // Only the top object is marked so far: PropagateActive skips destroyed children, so marking
    // them earlier would lose their OnDisable.
    PropagateActive(false);
    // Takes itself as a parameter so that it can recurse. An object's components go before its
    // children, and its block stays alive until the children are done, so a child's OnDestroy can
    // still reach its parent through a Ref.
    auto finish = [](auto& self, Object& o) -> void {
        o.myDestroyed = true;
        Snapshot components(o.myComponents);
        for (Component* c : components) {
            if (c->myDestroyed) continue;
            StopRoutinesOf(*c);
            CancelInvokesOf(*c);
            c->myDestroyed = true;
            if (c->myAwoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->myBlock->alive = false;
        }
        Snapshot children(o.myChildren);
        for (Object* child : children) self(self, *child);
        o.myBlock->alive = false;
    };
    finish(finish, *this);
    DetachFromParent();
    // Burying the top object is enough, since its destructor deletes the descendants.
    Bury(this);
}

void Object::DontDestroyOnLoad(const Ref<Object>& object) {
    Object* o = object.Get();
    if (!o) return;
    // The whole tree moves, even when a child is passed in, because only roots belong to a scene.
    Object& root = o->Root();
    Scene& persistent = SceneManager::PersistentScene();
    if (root.myScene == &persistent) return;
    bool wasActive = root.myActiveInHierarchy;
    root.DetachFromParent();
    root.myScene = &persistent;
    persistent.myRoots.push_back(&root);
    // An active tree moves without any hook running; an inactive one is switched on if its root's
    // own flag allows it.
    if (!wasActive) root.PropagateActive(true);
}

// ---------------------------------------------------------------- cloning

/// One component of a tree being cloned: its source, the copy's owner and the copy's block, made
/// before any component is copied so that Refs between components find their targets.
struct Object::PendingCopy {
    const Component* source;
    Object* owner;
    std::shared_ptr<RefBlock> block;
};

namespace {

void CountTree(const Object& o, size_t& objects, size_t& components) {
    ++objects;
    // Counts destroyed components too, which CopyTree skips, so the total is an upper bound and
    // the pending list never has to grow.
    components += o.Components().size();
    for (const Object* child : o.Children())
        if (!child->IsDestroyed()) CountTree(*child, objects, components);
}

} // namespace

// Copies objects and their local state but creates only blocks for the components. Each source
// block is mapped to its copy's block, and no hook runs.
Object* Object::CopyTree(const Object& src, Object* parent, refs::RemapTable& table,
                         std::vector<PendingCopy>& pending) {
    auto* o = new Object(src.myName);
    o->myParent = parent;
    o->myLayer = src.myLayer;
    o->myActiveSelf = src.myActiveSelf;
    o->myLocalPosition = src.myLocalPosition;
    o->myLocalRotation = src.myLocalRotation;
    o->myLocalScale = src.myLocalScale;
    table.Add(src.myBlock.get(), &o->myBlock);
    o->myComponents.reserve(src.myComponents.size());
    o->myChildren.reserve(src.myChildren.size());
    for (const Component* c : src.myComponents) {
        if (c->myDestroyed) continue;
        // The list is sized for every component up front, so the table can point into it.
        pending.push_back({c, o, std::make_shared<RefBlock>()});
        table.Add(c->myBlock.get(), &pending.back().block);
    }
    for (const Object* child : src.myChildren)
        if (!child->myDestroyed) o->myChildren.push_back(CopyTree(*child, o, table, pending));
    return o;
}

Ref<Object> Object::Instantiate(const Object& source, const Ref<Object>& parentRef, bool worldPositionStays) {
    if (source.myDestroyed) throw NullReferenceError("Instantiate of a destroyed object");
    if (parentRef.Block() && !parentRef) throw NullReferenceError("Instantiate under a destroyed parent");

    // Sized up front: a large tree otherwise spends much of its copy growing the table.
    size_t objects = 0, components = 0;
    CountTree(source, objects, components);
    refs::RemapTable table;
    table.Reserve(objects + components);
    std::vector<PendingCopy> pending;
    pending.reserve(components);
    Object* copy = CopyTree(source, nullptr, table, pending);

    {
        // The remap table is in force only while the cloners run. By now it covers the whole tree,
        // so a component can refer to one that is copied later.
        refs::RemapScope scope(table);
        for (auto& [src, dst, block] : pending) {
            Component* c = src->myCloner ? src->myCloner(*src) : nullptr;
            if (!c) {
                Log::Error("Object", "Instantiate", "{} cannot be copied; the clone goes without it", src->ToString());
                continue;
            }
            block->component = c;
            block->alive = true;
            c->myObject = dst;
            c->myBlock = block;
            c->myCloner = src->myCloner;
            // The pending list follows each object's component order, so the copy keeps that
            // order.
            dst->myComponents.push_back(c);
        }
    }

    Object* parent = parentRef.Get();
    if (parent) {
        copy->myParent = parent;
        parent->myChildren.push_back(copy);
        // Position and rotation are converted to the new parent, while the local scale stays as
        // copied. Without the flag, the source's local values apply under the new parent.
        if (worldPositionStays) {
            Vec3 wp = source.Position();
            Quat wr = source.Rotation();
            copy->myLocalPosition = parent->InverseTransformPoint(wp);
            copy->myLocalRotation = glm::inverse(parent->Rotation()) * wr;
        }
    } else {
        Scene& scene = SceneManager::ActiveScene();
        copy->myScene = &scene;
        scene.myRoots.push_back(copy);
        if (worldPositionStays) {
            copy->myLocalPosition = source.Position();
            copy->myLocalRotation = source.Rotation();
        }
    }
    copy->MarkTransformDirty();
    bool parentActive = parent ? parent->myActiveInHierarchy : (copy->myScene->myLoaded && !copy->myScene->myHidden);
    // The first hooks run here, with the tree attached and all its components in place, so an
    // Awake can look up any other part of the clone.
    copy->PropagateActive(parentActive);
    return copy->SelfRef();
}

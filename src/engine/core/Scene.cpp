/*
 * Keeps the loaded scenes and the template trees, both made on demand by builder functions
 * registered under a name or path. Load requests only queue up; ProcessPendingLoads later tears
 * down the current scenes, runs the builder, activates the new roots and wakes the coroutines that
 * wait on the request. The persistent and template scenes are held apart from the loaded ones, so
 * a scene change leaves their objects alone. Templates are built on first use, cached, and copied
 * by Instantiate. All of it shares the one state object behind S().
 */
#include "engine/core/Scene.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace {

struct LoadRequest {
    std::string name;
    struct Waiters {
        std::vector<std::coroutine_handle<>> handles;
        bool done = false;
        bool failed = false;
    };
    std::shared_ptr<Waiters> waiters;
};

// Assets that let their templates go may outlive this state at exit.
bool theStateGone = false;

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<std::string> registered;        // names in the order of their first registration
    std::vector<std::unique_ptr<Scene>> scenes; // loaded ones, not the persistent or template scene
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> templates;
    // Points into `scenes` without owning; null until a load or ActiveScene sets it, and reset
    // whenever `scenes` is emptied.
    Scene* active = nullptr;
    std::vector<LoadRequest> pending;
    bool loading = false;
    int nextHandle = 1;
    Event<Scene&> loaded, unloaded;

    std::map<std::string, Templates::Build, std::less<>> templateBuilders;
    std::map<std::string, Ref<Object>, std::less<>> builtTemplates;

    // The body runs before the members are destroyed, so a Templates::Register call made during
    // their destruction already sees the flag and returns without touching them.
    ~SceneState() { theStateGone = true; }
};

SceneState& S() {
    static SceneState s;
    return s;
}

} // namespace
// Sets only the name; the caller gives the scene its handle and marks it loaded and active.
Scene* NewSceneInternal(std::string name) {
    auto& s = S();
    auto scene = std::make_unique<Scene>();
    Scene* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    raw->myName = std::move(name);
    return raw;
}

std::vector<Ref<Object>> Scene::RootObjects() const {
    std::vector<Ref<Object>> out;
    out.reserve(myRoots.size());
    for (Object* o : myRoots)
        if (!o->IsDestroyed()) out.push_back(o->SelfRef());
    return out;
}

void SceneManager::Register(std::string name, Builder build) {
    auto& s = S();
    // This test must come before the name is moved. Registering a known name again replaces its
    // builder but keeps its place in the order.
    if (!s.builders.contains(name)) s.registered.push_back(name);
    s.builders[std::move(name)] = std::move(build);
}

void SceneManager::Unregister(std::string_view name) {
    auto& s = S();
    if (auto it = s.builders.find(name); it != s.builders.end()) s.builders.erase(it);
    std::erase(s.registered, name);
}

const std::vector<std::string>& SceneManager::RegisteredNames() { return S().registered; }

bool SceneManager::IsRegistered(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

Scene& SceneManager::ActiveScene() {
    auto& s = S();
    if (!s.active) {
        Scene* scene = NewSceneInternal("Untitled");
        scene->myLoaded = true;
        scene->myHandle = s.nextHandle++;
        s.active = scene;
    }
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        s.persistent->myName = "DontDestroyOnLoad";
        s.persistent->myLoaded = true;
        s.persistent->myPersistent = true;
        s.persistent->myHandle = s.nextHandle++;
    }
    return *s.persistent;
}

// This scene is never marked loaded and LoadedScenes leaves it out, so FindObject does not come
// upon template objects.
Scene& SceneManager::TemplateScene() {
    auto& s = S();
    if (!s.templates) {
        s.templates = std::make_unique<Scene>();
        s.templates->myName = "Templates";
        s.templates->myHidden = true;
        s.templates->myHandle = s.nextHandle++;
    }
    return *s.templates;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    auto& s = S();
    std::vector<Scene*> out;
    // A scene still being built is skipped, because it is marked loaded only after its builder
    // returns. The persistent scene comes last, so FindObject prefers a match in an ordinary
    // scene.
    for (auto& sc : s.scenes)
        if (sc->myLoaded) out.push_back(sc.get());
    if (s.persistent) out.push_back(s.persistent.get());
    return out;
}

Event<Scene&>& SceneManager::SceneLoaded() { return S().loaded; }
Event<Scene&>& SceneManager::SceneUnloaded() { return S().unloaded; }

bool SceneManager::IsLoading() { return S().loading || !S().pending.empty(); }

void SceneManager::LoadScene(std::string name) {
    S().pending.push_back({std::move(name), std::make_shared<LoadRequest::Waiters>()});
}

Task<> SceneManager::LoadSceneAsync(std::string name) {
    auto waiters = std::make_shared<LoadRequest::Waiters>();
    S().pending.push_back({name, waiters});
    struct Awaiter {
        std::shared_ptr<LoadRequest::Waiters> w;
        bool await_ready() const { return w->done; }
        void await_suspend(std::coroutine_handle<> h) const { w->handles.push_back(h); }
        void await_resume() const { tasks::ResumeCheck(); }
    };
    co_await Awaiter{waiters};
    // Only an unregistered name sets `failed`. A builder that throws is logged, and the load still
    // counts as done.
    if (waiters->failed) throw ArgumentError("scene '" + name + "' could not be loaded");
}

Ref<Object> SceneManager::FindObject(std::string_view name) {
    for (Scene* s : LoadedScenes())
        for (Object* root : s->Roots()) {
            if (root->IsDestroyed() || !root->ActiveInHierarchy()) continue;
            if (root->Name() == name) return root->SelfRef();
            if (auto r = root->FindDeep(name)) return r;
        }
    return {};
}

void SceneManager::ProcessPendingLoads() {
    auto& s = S();
    if (s.pending.empty() || s.loading) return;
    // Taking the batch out lets builders, event handlers and woken coroutines ask for further
    // loads: those land in `pending` and are served by a later call, while `loading` turns a
    // nested call away. Within a batch each request is carried out in full, so for A then B, scene
    // A is built, activated and then torn down for B.
    auto requests = std::move(s.pending);
    s.pending.clear();
    s.loading = true;
    for (auto& req : requests) {
        auto it = s.builders.find(req.name);
        if (it == s.builders.end()) {
            Log::Error("SceneManager", "LoadScene", "Scene '{}' is not registered", req.name);
            req.waiters->failed = true;
        } else {
            // Out with the old scenes: their objects are hidden and destroyed now.
            auto old = std::move(s.scenes);
            s.scenes.clear();
            s.active = nullptr;
            for (auto& scene : old) {
                // Looped over as a copy, since destroying objects can change myRoots. `old` keeps
                // the Scene itself in existence for the unloaded handlers.
                auto roots = scene->myRoots;
                for (Object* root : roots) Object::Destroy(root->SelfRef(), DestroyMode::Immediate);
                scene->myLoaded = false;
                s.unloaded.Invoke(*scene);
            }
            engine_internal::FreeGraveyard();

            auto scene = std::make_unique<Scene>();
            Scene* raw = scene.get();
            raw->myName = req.name;
            raw->myHandle = s.nextHandle++;
            s.scenes.push_back(std::move(scene));
            // Set before the builder runs, so that ActiveScene answers the new scene there instead
            // of making an "Untitled" one.
            s.active = raw;
            try {
                it->second(*raw);
            } catch (const std::exception& e) {
                Log::Exception("building scene " + req.name, e);
            }
            raw->myLoaded = true;
            // Activation waits until the whole scene is built and marked loaded, so code it
            // triggers can find the other objects. It may also destroy a later root, hence the
            // test in the loop.
            auto roots = raw->myRoots;
            for (Object* root : roots)
                if (!root->IsDestroyed()) root->PropagateActive(true);
            s.loaded.Invoke(*raw);
        }
        // Reached on failure too, so that a waiting coroutine is always woken; it then reads
        // `failed`, which must be set by now.
        req.waiters->done = true;
        auto handles = std::move(req.waiters->handles);
        for (auto h : handles) h.resume();
    }
    s.loading = false;
}

void SceneManager::UnloadAll() {
    auto& s = S();
    auto old = std::move(s.scenes);
    s.scenes.clear();
    s.active = nullptr;
    for (auto& scene : old) {
        auto roots = scene->myRoots;
        for (Object* root : roots) Object::Destroy(root->SelfRef(), DestroyMode::Immediate);
    }
    // These two scenes are emptied but not deleted, so references to them stay valid. The template
    // builders stay as well, and the next Get builds its tree anew.
    for (Scene* extra : {s.persistent.get(), s.templates.get()}) {
        if (!extra) continue;
        auto roots = extra->myRoots;
        for (Object* root : roots) Object::Destroy(root->SelfRef(), DestroyMode::Immediate);
    }
    s.builtTemplates.clear();
    engine_internal::FreeGraveyard();
}

// ---------------------------------------------------------------- templates

void Templates::Register(std::string path, Build build) {
    if (theStateGone) return;
    // The tree that the old builder made goes with it: kept, every asset read again after the store
    // let it go would leave one more copy in the template scene.
    auto& s = S();
    if (auto it = s.builtTemplates.find(path); it != s.builtTemplates.end()) {
        // The entry is erased before the tree is destroyed, so code run by the destruction does
        // not find the old tree in the cache.
        Ref<Object> old = it->second;
        s.builtTemplates.erase(it);
        if (old) Object::Destroy(old, DestroyMode::Immediate);
    }
    s.templateBuilders[std::move(path)] = std::move(build);
}

bool Templates::Has(std::string_view path) { return S().templateBuilders.find(path) != S().templateBuilders.end(); }

Ref<Object> Templates::Get(std::string_view path) {
    auto& s = S();
    // A cached reference whose object has since been destroyed tests false, and the tree is built
    // again.
    if (auto it = s.builtTemplates.find(path); it != s.builtTemplates.end() && it->second) return it->second;
    auto b = s.templateBuilders.find(path);
    if (b == s.templateBuilders.end()) return {};
    std::string name(path);
    // The root is named after the last part of the path: "ui/menu/Button" gives "Button", and a
    // path without a slash is used whole.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    Object* root = Object::Make(name, nullptr, &SceneManager::TemplateScene());
    Ref<Object> ref = root->SelfRef();
    try {
        b->second(*root);
    } catch (const std::exception& e) {
        Log::Exception("building template " + std::string(path), e);
    }
    // Stored even when the builder threw, so a partly built tree is handed out from then on and
    // the builder is not run again for each Get.
    s.builtTemplates[std::string(path)] = ref;
    return ref;
}

Ref<Object> Templates::Instantiate(std::string_view path, const Ref<Object>& parent) {
    Ref<Object> t = Get(path);
    if (!t) return {};
    return Object::Instantiate(*t, parent);
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : S().templateBuilders) out.push_back(k);
    return out;
}

// Drops only the built trees; the builders stay registered, so Has and Paths answer as before.
void Templates::Clear() {
    auto& s = S();
    for (auto& [k, v] : s.builtTemplates) Object::Destroy(v, DestroyMode::Immediate);
    s.builtTemplates.clear();
}

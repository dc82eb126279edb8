#pragma once
// Named scenes. A scene is built by a function registered under its name; loading one replaces every
// loaded scene but the persistent one, whose objects survive scene changes. A load takes effect at the
// start of the next frame: the new scene's objects are built first, then their creation hooks run in
// tree order, then SceneLoaded fires. New root objects belong to the active scene.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene {
public:
    const std::string& Name() const { return myName; }
    bool IsLoaded() const { return myLoaded; }
    /// The persistent scene holds objects that survive loads.
    bool IsPersistent() const { return myPersistent; }
    std::vector<Ref<Object>> RootObjects() const;
    const std::vector<Object*>& Roots() const { return myRoots; }
    int Handle() const { return myHandle; }

private:
    friend class SceneManager;
    friend class Object;
    friend class Templates;
    friend Scene* NewSceneInternal(std::string name);
    std::string myName;
    std::vector<Object*> myRoots; // owned
    bool myLoaded = false;
    bool myPersistent = false;
    bool myHidden = false; // the template holder: never active, never drawn
    int myHandle = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    static void Register(std::string name, Builder build);
    /// Forgets a registration (a test's stand-in for one of the game's scenes); loaded scenes stay.
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    /// Registered scene names, in the order of registration.
    static const std::vector<std::string>& RegisteredNames();
    /// Replaces the loaded scenes with the named one; completes once it is loaded and announced.
    /// An unknown name fails the task (and logs).
    static Task<> LoadSceneAsync(std::string name);
    /// The same without waiting.
    static void LoadScene(std::string name);
    static bool IsLoading();

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    /// Loaded scenes, persistent last.
    static std::vector<Scene*> LoadedScenes();
    static Event<Scene&>& SceneLoaded();
    static Event<Scene&>& SceneUnloaded();

    /// Every component of type T in the loaded scenes, in tree order.
    template <typename T>
    static std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
        std::vector<Ref<T>> out;
        for (Scene* s : LoadedScenes())
            for (Object* root : s->Roots())
                for (auto& r : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
        return out;
    }
    template <typename T>
    static Ref<T> FindObjectOfType(bool includeInactive = false) {
        for (Scene* s : LoadedScenes())
            for (Object* root : s->Roots())
                if (auto r = root->GetComponentInChildren<T>(includeInactive)) return r;
        return {};
    }
    /// The first object of that name among the loaded scenes' active objects.
    static Ref<Object> FindObject(std::string_view name);

    // Engine internals.
    static void ProcessPendingLoads();
    static void UnloadAll();
    static Scene& TemplateScene();
};

/// Templates: functions registered under a resource path that build an object tree. The first Get
/// builds it once into an inactive holder; callers Instantiate copies of it.
class Templates {
public:
    using Build = std::function<void(Object& root)>;
    static void Register(std::string path, Build build);
    static bool Has(std::string_view path);
    /// The built template (inactive), or empty for an unknown path.
    static Ref<Object> Get(std::string_view path);
    /// A new active copy under `parent` (or a root of the active scene).
    static Ref<Object> Instantiate(std::string_view path, const Ref<Object>& parent = {});
    static std::vector<std::string> Paths();
    /// Forgets the built copies (not the registrations).
    static void Clear();
};

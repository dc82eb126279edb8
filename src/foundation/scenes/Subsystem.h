#pragma once
// The base of the services that live exactly as long as a played scene (the set, the characters, the
// story graph): a per-scene singleton per class, reachable through Instance, made by an asynchronous
// factory and destroyed on demand. The scene owns the object; the registration only points at it.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "foundation/scenes/SceneInfo.h"
#include "foundation/utils/Utils.h"

#include <memory>
#include <string>

namespace io {
class ZipArchive;
}

template <typename T>
class Subsystem : public Component {
public:
    /// Nothing in the player reads it.
    int myVersion = -1;

    virtual Task<> Initialize() { co_return; }
    virtual Task<> Initialize(std::string folderPath) { co_return; }
    virtual Task<> Initialize(SceneInfo sceneInfo, std::shared_ptr<io::ZipArchive> zipArchive) { co_return; }
    virtual void Save(const std::string& path) {}

    /// The registered instance while it lives; else the first live T in the loaded scenes, which
    /// becomes the registered one; else none.
    static Ref<T> Instance() {
        if (mySubsystem) return mySubsystem;
        // Asked for in every frame and by every node while none exists: search only when one lives.
        if (myLiving == 0) return {};
        mySubsystem = SceneManager::FindObjectOfType<T>(true);
        return mySubsystem;
    }

    static Task<Ref<T>> Create() {
        Ref<T> made = Make();
        co_await made->Initialize();
        co_return Instance();
    }
    /// Opens the chapter archive for content that is not built in, when the archive exists; a corrupt
    /// one gives none (logged) and the chapter folder is read instead.
    static Task<Ref<T>> Create(SceneInfo sceneInfo) {
        Ref<T> made = Make();
        std::shared_ptr<io::ZipArchive> zip;
        if (sceneInfo.location != SceneInfo::FileLocation::LOCAL) {
            std::string archive = sceneInfo.GetChapterPath(true) + ".zip";
            if (sceneInfo.HasSafeIds() && co_await Utils::FileExists(archive)) zip = co_await Utils::OpenZip(archive);
        }
        co_await made->Initialize(std::move(sceneInfo), std::move(zip));
        co_return Instance();
    }
    static Task<Ref<T>> Create(std::string path) {
        Ref<T> made = Make();
        co_await made->Initialize(std::move(path));
        co_return Instance();
    }

    /// Deferred to the end of the frame while playing, at once otherwise.
    static void Destroy() {
        if (Ref<T> instance = Instance())
            Object::Destroy(instance->ObjectRef(),
                            Engine::IsPlaying() ? DestroyMode::Deferred : DestroyMode::Immediate);
    }

    ~Subsystem() override { --myLiving; }

private:
    Subsystem() { ++myLiving; }
    Subsystem(const Subsystem& other) : Component(other), myVersion(other.myVersion) { ++myLiving; }
    friend T;

    static Ref<T> Make() {
        Ref<Object> object = Object::Create(Types::NameOf(typeid(T)));
        mySubsystem = object->AddComponent<T>();
        return mySubsystem;
    }
    static inline Ref<T> mySubsystem;
    static inline int myLiving = 0; // components of class T in existence, placed or made
};

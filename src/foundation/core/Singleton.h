#pragma once
// The base of every long-lived service component: exactly one instance per class T for the whole
// run, adopted from a loaded scene or created on first request under an object that survives scene
// changes. Once the application quits, or any component of class T is destroyed, the class is shut
// down for the rest of the run and Instance() answers none with a warning, so callers null-check it at
// quit. A restart of the engine (Engine::Restart) begins a new run, in which the class starts afresh.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

#include <mutex>

template <typename T>
class Singleton : public Component {
public:
    /// The one instance; created on first use, none once the class has shut down.
    static Ref<T> Instance() {
        State& s = GetState();
        if (s.shuttingDown || Engine::IsQuitting()) {
            Log::Write(LogLevel::Warning,
                       fmt::format("[Singleton] Instance '{}' already destroyed. Returning null.", FullName()));
            return {};
        }
        std::lock_guard guard(s.lock);
        if (!s.instance) s.instance = Adopt();
        if (!s.instance) {
            Ref<Object> object = Object::Create("");
            // Attaching runs the creation hook at once, and it may read Instance() again: store first.
            s.instance = object->template AddComponent<T>();
            object->SetName(fmt::format("{} (Singleton)", FullName()));
            if (Ref<T> created = s.instance) created->InitSingleton();
            if (Engine::IsPlaying()) Object::DontDestroyOnLoad(object);
        }
        return s.instance;
    }

    /// The start-up sequence calls this on each service at a fixed point; reading Instance() did it all.
    virtual void Create() {}

protected:
    /// Runs once on an instance that Instance() has just created (never on an adopted one).
    virtual void InitSingleton() {}
    /// A singleton class's own teardown; the base marks the class shut down first.
    virtual void OnSingletonDestroy() {}

private:
    Singleton() = default;
    friend T;

    void OnDestroy() final {
        GetState().shuttingDown = true;
        OnSingletonDestroy();
    }

    struct State {
        std::recursive_mutex lock;
        Ref<T> instance;
        bool shuttingDown = false;
    };
    static State& GetState() {
        static State* state = [] {
            auto* s = new State();
            Engine::Quitting().Add([s] { s->shuttingDown = true; });
            Engine::Restarted().Add([s] {
                std::lock_guard guard(s->lock);
                s->instance = {};
                s->shuttingDown = false;
            });
            return s;
        }();
        return *state;
    }
    static std::string FullName() { return Types::NameOf(typeid(T)); }
    static Ref<T> Adopt() {
        for (Ref<T>& found : SceneManager::FindObjectsOfType<T>())
            if (found && found->IsActiveAndEnabled()) return found;
        return {};
    }
};

#pragma once
// The base of the services that live exactly as long as a played scene (the set, the characters, the
// story graph): a per-scene singleton per class, reachable through Instance and made by an
// asynchronous factory. The scene owns the object; the registration only points at it.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

template <typename T>
class Subsystem : public Component {
public:
    virtual Task<> Initialize() { co_return; }

    /// The registered instance while it lives; else the first live T in the loaded scenes.
    static Ref<T> Instance() {
        if (mySubsystem) return mySubsystem;
        mySubsystem = SceneManager::FindObjectOfType<T>(true);
        return mySubsystem;
    }
    /// Makes the subsystem's object, registers it at once and awaits its initialisation.
    static Task<Ref<T>> Create() {
        Ref<Object> object = Object::Create(Types::NameOf(typeid(T)));
        mySubsystem = object->AddComponent<T>();
        Ref<T> made = mySubsystem;
        co_await made->Initialize();
        co_return Instance();
    }

private:
    static inline Ref<T> mySubsystem;
};

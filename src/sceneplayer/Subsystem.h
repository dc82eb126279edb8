#pragma once
// The scene's single subsystem of a kind: looked up in the scene, or made as a new scene object.

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

template <typename T>
class Subsystem : public Component {
public:
    static Ref<T> Instance() {
        if (!ourInstance) ourInstance = SceneManager::FindObjectOfType<T>(true);
        return ourInstance;
    }
    static Task<Ref<T>> Create() {
        Ref<Object> object = Object::Create(Types::NameOf(typeid(T)));
        ourInstance = object->template AddComponent<T>();
        co_return ourInstance;
    }

private:
    static inline Ref<T> ourInstance;
};

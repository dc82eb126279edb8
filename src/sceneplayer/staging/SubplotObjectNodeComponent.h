#pragma once
// Two story components that put things on stage from the catalogue: an object made from a template
// at a stored place (it stays after its node), and a sound played on one of the audio channels.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "menus/AudioManager.h"
#include "storygraph/components/StoryVariables.h"

#include <string>

class SubplotObjectNodeComponent : public SubplotComponents {
public:
    std::string myObjectId;
    Vec3 myPosition{0};
    Quat myRotation{0, 0, 0, 0};

    static void Describe(Type<SubplotObjectNodeComponent>& type);
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;

    /// Replaces the object by a new instance of the template; a template that arrives late is
    /// placed once it is instanced.
    static Task<> SpawnObject(Ref<SubplotObjectNodeComponent> self);
    void SetPosition(Vec3 position, Quat rotation);
    /// Shows the object at the stored place; a rotation of four zeros is none.
    void SetPosition();
    Ref<Object> GetSpawned() const { return myObject; }

private:
    Ref<Object> myObject;
};

class SubplotAudioNodeComponent : public SubplotComponents {
public:
    AudioManager::eChannel myChannelType = AudioManager::eChannel::SFX;
    std::string myClipName;
    float myFadeTime = 0.5f;

    static void Describe(Type<SubplotAudioNodeComponent>& type);
    void Awake() override { componentName = "Audio"; }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
    const ClipPtr& LastClip() const { return myClip; }

private:
    ClipPtr myClip;
};

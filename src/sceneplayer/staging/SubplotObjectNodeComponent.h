#pragma once
// Two story components that put things on stage from the catalogue: an object made from a template
// at a stored place (it stays after its node), and a sound played on one of the audio channels.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "menus/AudioManager.h"
#include "sceneplayer/staging/CatalogueListener.h"
#include "storygraph/components/SubplotComponents.h"

#include <string>
#include <vector>

class SubplotObjectNodeComponent : public SubplotComponents {
public:
    std::string myObjectId;
    Vec3 myPosition{0};
    Quat myRotation{0, 0, 0, 0};
    std::vector<std::string> myObjectsList; // authoring: the templates on offer

    static void Describe(Type<SubplotObjectNodeComponent>& type);
    /// A fresh component keeps its list of templates in step with the catalogue.
    void OnCreate() override;
    void OnDelete() override { myCatalogue.Stop(); }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;

    /// Replaces the object by a new instance of the template; a template that arrives late is
    /// placed once it is instanced.
    static Task<> SpawnObject(Ref<SubplotObjectNodeComponent> self);
    void SetPosition(Vec3 position, Quat rotation);
    /// Shows the object at the stored place; a rotation of four zeros is none.
    void SetPosition();
    Ref<Object> GetSpawned() const { return myObject; }
    /// The catalogue's templates labelled "scenery".
    void GetAssetLists();
    void OnAssetDatabaseChanged() { GetAssetLists(); }

private:
    Ref<Object> myObject;
    CatalogueListener myCatalogue;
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

#pragma once
// Generic node components that act on scene objects while their node runs: switch objects on or off
// and place them, spawn a copy at a destination, show a sprite, override shader values on a renderer,
// play a sound, play an animation clip. None of them completes its node. Graphs built in code wire their references.

#include "engine/animation/Graph.h"
#include "engine/audio/Source.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/ui/drawing/Sprite.h"
#include "storygraph/flow/NodeComponent.h"
#include "storygraph/flow/ObjectRef.h"

#include <memory>
#include <optional>
#include <vector>

namespace audio {
class Clip;
}
namespace anim {
class Animator;
}
namespace ui {
class Canvas;
}

class SceneObjectNodeComponent : public Flow::DefaultComponents {
public:
    struct PosState {
        Vec3 pos{0};
        Quat rot{1, 0, 0, 0};
        bool bLocal = true;
    };

    bool mySetActiveProperty = true;
    bool mySetLayerProperty = false;
    bool mySetPositionProperty = true;
    bool mySetSubObjectProperty = false;
    Ref<Object> myObject;
    bool active = true;
    std::vector<PosState> subObjects;
    int layer = 0;

    void Awake() override { componentName = "Scene Entity2"; }
    void BeginComponent(Flow::Graph& graph) override { Apply(true); }
    void Apply(bool force);
    /// Records the placements of the object (and, with sub-objects, its active descendants).
    void Record();

private:
    void SetLayers();
    void Place();
    bool myDirty = false;
};

class SpawnObjectNodeComponent : public Flow::DefaultComponents {
public:
    Ref<Object> myObject;
    Ref<Object> myInstance;
    Ref<Object> myDestination;
    bool bDeleteOnExit = true;

    void Awake() override { componentName = "Spawn Object"; }
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void FinishStartComponent(Port& port) override;

private:
    void Follow();
};

/// Shows a sprite on a screen canvas while its node runs.
class SpriteNodeComponent : public Flow::DefaultComponents {
public:
    Ref<ui::Canvas> myCanvas;
    Ref<Object> mySpriteObject;
    ui::SpritePtr mySprite;
    int myAnchor = 4; // the middle centre of a text anchor; an authoring setting
    float myWidth = 0, myHeight = 0;

    void Awake() override { componentName = "Sprite"; }
    /// A fresh component finds or makes its canvas and puts a centred "Sprite" image on it.
    void OnCreate() override;
    void BeginComponent(Flow::Graph& graph) override;
    void FinishStartComponent(Port& port) override;
    /// Pins the sprite's anchors and pivot to one of the nine text-anchor points (0 upper left to
    /// 8 lower right); other values change nothing.
    void SetScreenAnchor(int anchor);
};

class MaterialPropertyNodeComponent : public Flow::DefaultComponents {
public:
    enum class PropType { FLOAT = 0, COLOR = 1 };
    struct MaterialProp {
        std::string propName;
        PropType propType = PropType::FLOAT;
        float propValueFloat = 0;
        float propValueFloatMax = 0;
        Color propValueColor = Color::Black();
        bool animate = false;
        float animateRate = 1;
    };

    Ref<Object> myObject;
    bool myClearOnExit = false;
    std::vector<MaterialProp> myMaterialProperties;

    void Awake() override { componentName = "Material Property"; }
    void BeginComponent(Flow::Graph& graph) override { Apply(); }
    void UpdateComponent() override { Apply(); }
    void FinishStartComponent(Port& port) override;

private:
    void Apply();
    gfx::PropertyBlock myBlock;
};

class AudioNodeComponent : public Flow::DefaultComponents {
public:
    /// Missing until an author makes the component, which gives it an empty reference.
    std::optional<Flow::ObjectRefAudioClip> clip;
    Ref<audio::Source> source;
    /// When bound in a template, it takes the clip instead of the source.
    Signal<std::shared_ptr<audio::Clip>> audioOverride;
    bool myNeedAudioSource = true;
    bool once = false;

    void Awake() override { componentName = "Audio"; }
    void OnCreate() override;
    void BeginComponent(Flow::Graph& graph) override;
};

class AnimationNodeComponent : public Flow::DefaultComponents {
public:
    Ref<anim::Animator> myAnimator;
    std::shared_ptr<anim::Clip> myClip;
    float mySpeed = 1;
    bool myPersist = false;

    void Awake() override { componentName = "Animation"; }
    void BeginComponent(Flow::Graph& graph) override;
    void FinishStartComponent(Port& port) override;
    const anim::Graph& PlayableGraph() const { return myAnimationGraph; }

private:
    anim::Graph myAnimationGraph;
};

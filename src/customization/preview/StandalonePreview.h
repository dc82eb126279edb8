#pragma once
// Three scene components that show characters and sets outside the closet's rig. Previewer dresses
// one character from item addresses, lights it from a set's light settings and holds it in one pose
// at a chosen time: a clothing and body viewer. CellHelper feeds the scene's directional light to
// cel-shaded materials each frame. Mirror renders a reflection into its parent's second material,
// following a target with a parallax, at 1024 square near the target and 256 square farther away.

#include "engine/animation/Clip.h"
#include "engine/animation/Graph.h"
#include "engine/core/Task.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "sceneplayer/set/SetLighting.h"

#include <memory>
#include <string>
#include <vector>

class Human;
namespace gfx {
class Camera;
class Renderer;
class RenderTexture;
} // namespace gfx

class Previewer : public Component {
public:
    Ref<gfx::Light> myEnvironmentLight;
    std::vector<Ref<gfx::Light>> myAdditionalLights;
    SetLightSettings myLighting;
    Ref<Human> myHuman;
    anim::ClipPtr myAnimClip;
    float myTime = 0;
    float myBodyVolume = 0.5f;
    std::string mySelectedHat, mySelectedGlasses, mySelectedTop, mySelectedOnePiece, mySelectedBottom, mySelectedShoes;
    std::string myBodyShape = "FemaleBody01";
    bool myShowBody = true, myShowHat = true, myShowGlasses = true, myShowHead = true, myShowTop = true,
         myShowBottom = true, myShowShoes = true;

    static void Describe(Type<Previewer>& type);
    void Awake() override;
    void Update() override;

    void SetTop(const std::string& address);
    void SetOnePiece(const std::string& address);
    void SetBottom(const std::string& address);
    void SetShoes(const std::string& address);
    void SetHat(const std::string& address);
    void SetGlasses(const std::string& address);
    void SetBodyShape(const std::string& address);
    void ShowBody(bool show);
    void ShowHat(bool show);
    void ShowGlasses(bool show);
    void ShowTop(bool show);
    void ShowBottom(bool show);
    void ShowShoes(bool show);

    Task<> ConfigureHuman();
    void ApplyLighting();
    virtual void CreateAnimation();
    void UpdateAnimation();

private:
    void BuildPlayGraph(const Ref<anim::Animator>& animator);
    anim::Graph myPlayable;
    anim::Playable myPlayableAnim;
};

class CellHelper : public Component {
public:
    std::vector<gfx::MaterialPtr> myMaterials;
    Ref<gfx::Light> myDirectionalLight;

    static void Describe(Type<CellHelper>& type);
    void Start() override;
    void Update() override;
    void GetLights();
    void UpdateMaterial();
};

class Mirror : public Component {
public:
    static constexpr float NEAR_DISTANCE = 3;

    Ref<Object> target;
    float parallaxAmount = 2;

    static void Describe(Type<Mirror>& type);
    void Start() override;
    void Update() override;
    bool IsUsingBigTexture() const { return isUsingBigTexture; }

private:
    void RenderInto(const std::shared_ptr<gfx::RenderTexture>& texture);
    bool isUsingBigTexture = false;
    std::shared_ptr<gfx::RenderTexture> bigTex, smallTex;
    Ref<gfx::Camera> cam;
    Ref<gfx::Renderer> rend;
};

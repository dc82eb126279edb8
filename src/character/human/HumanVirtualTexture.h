#pragma once
// The five textures a character is painted with: head colour, head normal, body colour, hair colour
// and facial-hair colour. Each is made on the GPU by one kernel of the character's compute program
// from the shared source textures (skin, masks, wrinkle maps, make-up layers, hair maps) and the
// character's own colours, so an appearance change is one dispatch and no texture is edited on the
// CPU. The setters only store their inputs; the Render operations bind whatever was stored last.

#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/RenderTexture.h"
#include "foundation/assets/Loadable.h"

#include <array>
#include <memory>
#include <vector>

class HumanVirtualTexture : public Component {
public:
    /// The head's colour is made at RESOLUTION. Body, hair and facial hair are made at the smaller size
    /// of their source pictures, which a larger target would only hold magnified, and so is the head's
    /// normal, whose finer detail the toon shading does not show.
    static constexpr int RESOLUTION = 1024;
    static constexpr int SOURCE_RESOLUTION = 512;
    static constexpr const char* PROGRAM = "HumanVirtualTexture";
    static const Vec3 CYAN, RED, MAGENTA, GREEN, YELLOW, BLUE;
    /// The colour ramps, 256 entries each, in the order they sit in the ramp buffer.
    enum class Ramp {
        Iris,
        Eyebrows,
        Eyeshadow,
        Hair,
        HairHighlight,
        HairOmbre,
        FacialHairMesh,
        FacialHairSkin,
        Count
    };
    static constexpr int RAMP_SIZE = 256;

    // ---- template content ----
    std::shared_ptr<gfx::Texture> myBodyMask;
    std::shared_ptr<gfx::Texture> myHeadMask01, myHeadMask02;
    std::shared_ptr<gfx::Texture> myEyeNormalMask;
    std::shared_ptr<gfx::Texture> myDefaultTexture;
    std::shared_ptr<gfx::Texture> myFemaleHeadWrinklesBase, myFemaleHeadWrinklesMask, myFemaleHeadWrinklesNormal;
    std::shared_ptr<gfx::Texture> myMaleHeadWrinklesBase, myMaleHeadWrinklesMask, myMaleHeadWrinklesNormal;
    std::shared_ptr<gfx::ComputeShader> myComputeShader;

    EHumanPartGender HeadShapeGender = EHumanPartGender::Feminine;

    /// Makes the five render textures (once; a second call keeps them).
    void Init();
    void OnDestroy() override;
    bool IsInitialized() const { return bool(myOwn.head); }

    const gfx::RenderTexturePtr& VirtualHeadTexture() const { return myOwn.head; }
    const gfx::RenderTexturePtr& VirtualHeadNormalTexture() const { return myOwn.headNormal; }
    const gfx::RenderTexturePtr& VirtualBodyTexture() const { return myOwn.body; }
    const gfx::RenderTexturePtr& VirtualHairTexture() const { return myOwn.hair; }
    const gfx::RenderTexturePtr& VirtualFacialHairTexture() const { return myOwn.facialHair; }

    // ---- renders: one dispatch each ----
    void RenderHeadTexture();
    void RenderHeadNormalTexture();
    void RenderBodyTexture();
    void RenderHairTexture();
    void RenderFacialHairTexture();
    /// Dispatches made so far by this character (for the build's budget of one per texture).
    int DispatchCount() const { return myDispatches; }
    /// Gives back at once the GPU storage of the source pictures that the renders so far have read,
    /// rather than after they go unused for a while, so that the characters of a scene, painted in one
    /// go, do not hold all their skins and make-up at once; a later render decodes them again. The
    /// template's masks and wrinkle maps, which every character reads alike, go only when `shared`.
    void GiveBackSources(bool shared);

    // ---- inputs ----
    void SetHeadSkinTexture(std::shared_ptr<gfx::Texture> t) { myHeadSkinTexture = std::move(t); }
    void SetBodySkinTexture(std::shared_ptr<gfx::Texture> t) { myBodySkinTexture = std::move(t); }
    void SetHeadShapeNormalTexture(std::shared_ptr<gfx::Texture> t) { myHeadShapeNormalTexture = std::move(t); }
    void SetEyeShapeNormalTexture(std::shared_ptr<gfx::Texture> t) { myEyeShapeNormalTexture = std::move(t); }
    void SetWrinklesEyes(float v) { myWrinklesEyes = v; }
    void SetWrinklesCheeks(float v) { myWrinklesCheeks = v; }
    void SetWrinklesForehead(float v) { myWrinklesForehead = v; }
    void SetWrinklesLips(float v) { myWrinklesLips = v; }
    /// A balance of ±10 on an axis is that axis' pole at full strength.
    void SetSkinColorBalance(Vec3 balance) { mySkinColorBalance = BalanceOffset(balance); }
    void SetSkinColorHSV(Vec3 hsv) { mySkinColorHSV = hsv; }
    void SetIrisColorGradient(const Gradient& g) { SetRamp(Ramp::Iris, &g); }
    void SetIrisColorHSV(Vec3 hsv) { myIrisColorHSV = hsv; }
    void SetFrecklesTexture(std::shared_ptr<gfx::Texture> t) { myFrecklesTexture = std::move(t); }
    void SetFrecklesHsvOverride(bool overrideHue, float hueOverride, float saturationAdditive, float valueAdditive);
    void SetEyebrowsTexture(std::shared_ptr<gfx::Texture> t) { myEyebrowsTexture = std::move(t); }
    void SetEyebrowsGradient(const Gradient& g) { SetRamp(Ramp::Eyebrows, &g); }
    void SetLipColorBalance(Vec3 balance) { myLipColorBalance = BalanceOffset(balance); }
    void SetLipColorHsv(Vec3 hsv) { myLipColorHsv = hsv; }
    void SetBlushTexture(std::shared_ptr<gfx::Texture> t) { myBlushTexture = std::move(t); }
    void SetBlushColor(Color c) { myBlushColor = Color(c.r, c.g, c.b, myBlushColor.a); }
    void SetBlushStrength(float s) { myBlushColor.a = s; }
    void SetEyelinerTexture(std::shared_ptr<gfx::Texture> t) { myEyelinerTexture = std::move(t); }
    void SetEyelinerColor(Color c) { myEyelinerColor = Color(c.r, c.g, c.b, myEyelinerColor.a); }
    void SetEyelinerStrength(float s) { myEyelinerColor.a = s; }
    void SetLipstickTexture(std::shared_ptr<gfx::Texture> t) { myLipstickTexture = std::move(t); }
    void SetLipstickColor(Color c) { myLipstickColor = Color(c.r, c.g, c.b, myLipstickColor.a); }
    void SetLipstickStrength(float s) { myLipstickColor.a = s; }
    void SetEyeshadowTexture(std::shared_ptr<gfx::Texture> t) { myEyeshadowTexture = std::move(t); }
    void SetEyeshadowGradient(const Gradient& g) { SetRamp(Ramp::Eyeshadow, &g); }
    void SetEyeshadowStrength(float s) { myEyeshadowStrength = s; }
    void SetHairTexture(std::shared_ptr<gfx::Texture> t) { myHairTexture = std::move(t); }
    void SetHairSkinTexture(std::shared_ptr<gfx::Texture> t) { myHairSkinTexture = std::move(t); }
    void SetHairSkinTextureEnabled(bool on) { myHairSkinTextureEnabled = on; }
    void SetHairGradient(const Gradient& g) { SetRamp(Ramp::Hair, &g); }
    void SetHairHSV(Vec3 hsv) { myHairHSV = hsv; }
    void SetHairHighlightGradient(const Gradient& g) { SetRamp(Ramp::HairHighlight, &g); }
    void SetHairHighlightHSV(Vec3 hsv) { myHairHighlightHSV = hsv; }
    void SetHairHighlightStrength01(float s) { myHairHighlightStrength[0] = s; }
    void SetHairHighlightStrength02(float s) { myHairHighlightStrength[1] = s; }
    void SetHairHighlightStrength03(float s) { myHairHighlightStrength[2] = s; }
    void SetHairHighlightStrength04(float s) { myHairHighlightStrength[3] = s; }
    void SetHairOmbreGradient(const Gradient& g) { SetRamp(Ramp::HairOmbre, &g); }
    void SetHairOmbreHSV(Vec3 hsv) { myHairOmbreHSV = hsv; }
    void SetHairOmbreStrength(float s) { myHairOmbreStrength = s; }
    void SetFacialHairTexture(std::shared_ptr<gfx::Texture> t) { myFacialHairTexture = std::move(t); }
    void SetFacialHairSkinTexture(std::shared_ptr<gfx::Texture> t) { myFacialHairSkinTexture = std::move(t); }
    const std::shared_ptr<gfx::Texture>& FacialHairSkinTexture() const { return myFacialHairSkinTexture; }
    void SetFacialHairMeshGradient(const Gradient& g) { SetRamp(Ramp::FacialHairMesh, &g); }
    void SetFacialHairSkinGradient(const Gradient& g) { SetRamp(Ramp::FacialHairSkin, &g); }

    // ---- read back (screens and tests) ----
    /// The colour offset of a balance: one pole per axis, each weighted by |0.1 x|.
    static Vec3 BalanceOffset(Vec3 balance);
    /// 256 samples of a gradient at i / divisor.
    static std::vector<Vec4> SampleGradient(const Gradient& g, float divisor);
    Vec3 SkinColorBalance() const { return mySkinColorBalance; }
    Color BlushColor() const { return myBlushColor; }
    Color EyelinerColor() const { return myEyelinerColor; }
    Color LipstickColor() const { return myLipstickColor; }
    float HairHighlightStrength(int i) const { return myHairHighlightStrength[size_t(i)]; }
    float HairOmbreStrength() const { return myHairOmbreStrength; }
    float EyeshadowStrength() const { return myEyeshadowStrength; }
    bool HasRamp(Ramp r) const { return myHasRamp[size_t(r)]; }
    const std::vector<Vec4>& RampValues(Ramp r) const { return myRamps[size_t(r)]; }
    bool HairSkinTextureEnabled() const { return myHairSkinTextureEnabled; }
    const std::shared_ptr<gfx::Texture>& HairSkinTexture() const { return myHairSkinTexture; }
    const std::shared_ptr<gfx::Texture>& HeadSkinTexture() const { return myHeadSkinTexture; }

    static void Describe(Type<HumanVirtualTexture>& type);

private:
    void SetRamp(Ramp r, const Gradient* g);
    /// The kernel's index and the program, or -1 (logged once) when either is missing.
    int Kernel(const char* name, int& index);
    void Layer(int kernel, const char* flag, const char* slot, const std::shared_ptr<gfx::Texture>& t, bool on);
    void Source(int kernel, const char* slot, const std::shared_ptr<gfx::Texture>& t);
    void Dispatch(int kernel, const gfx::RenderTexturePtr& target, const char* slot);
    const std::shared_ptr<gfx::Texture>& Or(const std::shared_ptr<gfx::Texture>& t) const;
    bool Masculine() const { return HeadShapeGender == EHumanPartGender::Masculine; }

    /// What each character owns on the GPU; a cloned character starts without and makes its own.
    struct Owned {
        gfx::RenderTexturePtr head, headNormal, body, hair, facialHair;
        std::shared_ptr<gfx::GraphicsBuffer> ramps;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) { return *this; }
    };
    Owned myOwn;
    int myRenderHeadTextureKernelIndex = -1, myRenderHeadNormalTextureIndex = -1, myRenderBodyTextureKernelIndex = -1,
        myRenderHairTextureKernelIndex = -1, myRenderFacialHairTextureKernelIndex = -1;

    Vec3 mySkinColorBalance{0}, mySkinColorHSV{0};
    std::shared_ptr<gfx::Texture> myHeadSkinTexture, myHeadShapeNormalTexture, myEyeShapeNormalTexture;
    float myWrinklesEyes = 0, myWrinklesCheeks = 0, myWrinklesForehead = 0, myWrinklesLips = 0;
    std::shared_ptr<gfx::Texture> myBodySkinTexture;
    Vec3 myIrisColorHSV{0};
    std::shared_ptr<gfx::Texture> myFrecklesTexture;
    bool myFrecklesOverrideHue = false;
    float myFrecklesHueOverride = 0, myFrecklesSaturationAdditive = 0, myFrecklesValueAdditive = 0;
    std::shared_ptr<gfx::Texture> myEyebrowsTexture;
    Vec3 myLipColorBalance{0}, myLipColorHsv{0};
    std::shared_ptr<gfx::Texture> myBlushTexture, myEyelinerTexture, myLipstickTexture;
    // Magenta at full strength until a colour arrives, so a layer nobody coloured shows.
    Color myBlushColor{1, 0, 1, 1}, myEyelinerColor{1, 0, 1, 1}, myLipstickColor{1, 0, 1, 1};
    std::shared_ptr<gfx::Texture> myEyeshadowTexture;
    float myEyeshadowStrength = 0;
    std::shared_ptr<gfx::Texture> myHairTexture, myHairSkinTexture;
    bool myHairSkinTextureEnabled = false;
    Vec3 myHairHSV{0}, myHairHighlightHSV{0}, myHairOmbreHSV{0};
    std::array<float, 4> myHairHighlightStrength{};
    float myHairOmbreStrength = 0;
    std::shared_ptr<gfx::Texture> myFacialHairTexture, myFacialHairSkinTexture;

    std::array<std::vector<Vec4>, size_t(Ramp::Count)> myRamps;
    std::array<bool, size_t(Ramp::Count)> myHasRamp{};
    bool myRampsDirty = true;
    int myDispatches = 0;
    bool myMissingLogged = false;
    std::vector<std::weak_ptr<gfx::Texture>> mySources; // read by the renders since the last give-back
};

/*
 * Turns a character's stored colours, source pictures and gradients into painted textures on the
 * GPU. Setters and SetRamp only record inputs; a render asks Kernel for its program entry, binds
 * pictures through Source and Layer, and ends in Dispatch, which first uploads the colour ramps if
 * one has changed. Init has to succeed before a render does anything, because Kernel refuses to
 * run while the head target is missing. Pictures bound along the way are remembered in a list of
 * weak references, which GiveBackSources later walks to evict them.
 */
#include "character/human/HumanVirtualTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cmath>

const Vec3 HumanVirtualTexture::CYAN{0, 1, 1};
const Vec3 HumanVirtualTexture::RED{1, 0, 0};
const Vec3 HumanVirtualTexture::MAGENTA{1, 0, 1};
const Vec3 HumanVirtualTexture::GREEN{0, 1, 0};
const Vec3 HumanVirtualTexture::YELLOW{1, 1, 0};
const Vec3 HumanVirtualTexture::BLUE{0, 0, 1};

namespace {

// Widens a colour or HSV triple to the four components SetVector is given here; the fourth is
// always 0.
Vec4 V(Vec3 v) { return Vec4(v, 0); }

/// Ramp divisors: the eye and brow ramps end on the gradient's last colour, the others stop short.
float DivisorOf(HumanVirtualTexture::Ramp r) {
    using R = HumanVirtualTexture::Ramp;
    // The last entry has index 255, so it samples at 255/255 = 1 with the first divisor and at
    // 255/256, about 0.996, with the second.
    return r == R::Iris || r == R::Eyebrows ? 255.0f : 256.0f;
}

} // namespace

// Each axis picks its pole by sign and weights it by a tenth of its size; zero picks the positive
// pole with no weight. For (-5, 10, 0) the sum is CYAN * 0.5 + GREEN * 1 = (0, 1.5, 0.5). The
// result is not clamped, so a component may pass 1.
Vec3 HumanVirtualTexture::BalanceOffset(Vec3 b) {
    return (b.x < 0 ? CYAN : RED) * std::abs(0.1f * b.x) + (b.y < 0 ? MAGENTA : GREEN) * std::abs(0.1f * b.y) +
           (b.z < 0 ? YELLOW : BLUE) * std::abs(0.1f * b.z);
}

// The divisor sets how far along the gradient the last entry reaches; see DivisorOf for the two
// values in use.
std::vector<Vec4> HumanVirtualTexture::SampleGradient(const Gradient& g, float divisor) {
    std::vector<Vec4> out(RAMP_SIZE);
    for (int i = 0; i < RAMP_SIZE; ++i) {
        Color c = g.Evaluate(float(i) / divisor);
        out[size_t(i)] = Vec4(c.r, c.g, c.b, c.a);
    }
    return out;
}

// Keeps the samples, the has-ramp flag and the dirty mark in step. A null gradient empties the
// ramp and clears the flag, which makes the renders turn off the layers that depend on it.
void HumanVirtualTexture::SetRamp(Ramp r, const Gradient* g) {
    // Every gradient change makes a fresh ramp; the kernels never evaluate gradients themselves.
    myRamps[size_t(r)] = g ? SampleGradient(*g, DivisorOf(r)) : std::vector<Vec4>{};
    myHasRamp[size_t(r)] = g != nullptr;
    // The upload waits for the next Dispatch, so several gradient changes in a row cost one
    // upload.
    myRampsDirty = true;
}

void HumanVirtualTexture::SetFrecklesHsvOverride(bool overrideHue, float hueOverride, float saturationAdditive,
                                                 float valueAdditive) {
    myFrecklesOverrideHue = overrideHue;
    myFrecklesHueOverride = hueOverride;
    myFrecklesSaturationAdditive = saturationAdditive;
    myFrecklesValueAdditive = valueAdditive;
}

// ---------------------------------------------------------------- life

void HumanVirtualTexture::Init() {
    // The head texture stands for the whole set: it is what IsInitialized and Kernel look at.
    if (IsInitialized()) return;
    Log::Info("HumanVirtualTexture", "Init", "Initializing render textures");
    if (!gfx::Graphics::IsStarted()) {
        // Nothing has been created at this point, so IsInitialized stays false and a later Init
        // can try again.
        Log::Warning("HumanVirtualTexture", "Init", "no graphics device: the textures stay unmade");
        return;
    }
    gfx::TextureFormat format = Utils::GetSupportedRenderTextureFormat(true);
    // Builds one square target; the size defaults to the head's 1024 and the other four pass 512.
    auto make = [&](const char* name, int size = RESOLUTION) {
        auto t = std::make_shared<gfx::RenderTexture>(size, size, false, 1, format);
        t->SetWrap(gfx::WrapMode::Repeat);
        t->SetName(GetObject().Name() + name);
        t->Create();
        return t;
    };
    myOwn.head = make(" head");
    myOwn.headNormal = make(" head normal", SOURCE_RESOLUTION);
    myOwn.body = make(" body", SOURCE_RESOLUTION);
    myOwn.hair = make(" hair", SOURCE_RESOLUTION);
    myOwn.facialHair = make(" facial hair", SOURCE_RESOLUTION);
    // One buffer holds all ramps end to end: 8 ramps of 256 entries make 2048 elements. Ramp r
    // starts at r * 256, so Hair, with value 3, starts at 768. Reordering the enum moves these
    // offsets, and the kernels have to agree with them.
    myOwn.ramps =
        std::make_shared<gfx::GraphicsBuffer>(gfx::BufferKind::Storage, size_t(Ramp::Count) * RAMP_SIZE, sizeof(Vec4));
    // The buffer is new, so ramps recorded before Init still have to be sent to it.
    myRampsDirty = true;
}

void HumanVirtualTexture::OnDestroy() {
    // The accessors hand out shared pointers, so dropping this owner's pointer alone might not end
    // a texture; hence the explicit Release before the reset. With the head gone, Kernel turns
    // later renders away.
    for (auto* t : {&myOwn.head, &myOwn.headNormal, &myOwn.body, &myOwn.hair, &myOwn.facialHair})
        if (*t) (*t)->Release(), t->reset();
    myOwn.ramps.reset();
}

// ---------------------------------------------------------------- renders

const std::shared_ptr<gfx::Texture>& HumanVirtualTexture::Or(const std::shared_ptr<gfx::Texture>& t) const {
    // The order is the given picture, then the template's default, then plain white. The result is
    // a reference, so a non-null argument has to outlive its use.
    if (t) return t;
    return myDefaultTexture ? myDefaultTexture : gfx::Texture::White();
}

// Looks the kernel up by name on each render and stores the result in the caller's index member.
// Any negative result makes the render return before it binds or counts anything.
int HumanVirtualTexture::Kernel(const char* name, int& index) {
    if (!myOwn.head) return -1; // nothing to write into before Init
    if (!myComputeShader) {
        // One flag covers both failures and all five kernels, so a character logs only the first
        // problem it meets.
        if (!myMissingLogged)
            Log::Error("HumanVirtualTexture", "Render", "{} has no compute program", GetObject().Name());
        myMissingLogged = true;
        return -1;
    }
    index = myComputeShader->FindKernel(name);
    if (index < 0 && !myMissingLogged) {
        Log::Error("HumanVirtualTexture", "Render", "{} has no kernel {}", myComputeShader->Name(), name);
        myMissingLogged = true;
    }
    return index;
}

// Sets the switch and the picture of an optional layer together. The slot is filled even when the
// layer is off, with the fallback from Or, so each render gives it a texture.
void HumanVirtualTexture::Layer(int kernel, const char* flag, const char* slot, const std::shared_ptr<gfx::Texture>& t,
                                bool on) {
    myComputeShader->SetInt(flag, on ? 1 : 0);
    Source(kernel, slot, on ? t : Or(nullptr));
}

void HumanVirtualTexture::Source(int kernel, const char* slot, const std::shared_ptr<gfx::Texture>& t) {
    // The kernels read their sources at the base level: mipmaps would only add a third to their memory.
    // They are read only when a look changes, so between changes they go back to their files.
    if (t) {
        t->MakeWithoutMipmaps();
        t->KeepFile();
        // The same picture may be bound by several renders, such as the wrinkle mask by both head
        // renders; it is listed once. The list holds weak pointers, so it does not keep a picture
        // alive.
        bool known = std::any_of(mySources.begin(), mySources.end(),
                                 [&](const std::weak_ptr<gfx::Texture>& s) { return s.lock() == t; });
        if (!known) mySources.push_back(t);
    }
    myComputeShader->SetTexture(kernel, slot, t);
}

// Only pictures that Source has listed are considered, so calling this before any render does
// nothing.
void HumanVirtualTexture::GiveBackSources(bool shared) {
    const std::shared_ptr<gfx::Texture>* common[] = {&myBodyMask,
                                                     &myHeadMask01,
                                                     &myHeadMask02,
                                                     &myEyeNormalMask,
                                                     &myDefaultTexture,
                                                     &myFemaleHeadWrinklesBase,
                                                     &myFemaleHeadWrinklesMask,
                                                     &myFemaleHeadWrinklesNormal,
                                                     &myMaleHeadWrinklesBase,
                                                     &myMaleHeadWrinklesMask,
                                                     &myMaleHeadWrinklesNormal};
    // Returning true drops the entry. Dead pictures are dropped, evicted ones are dropped and come
    // back through Source at the next render, and template pictures that are spared stay listed so
    // that a later call with shared set can still evict them.
    std::erase_if(mySources, [&](const std::weak_ptr<gfx::Texture>& source) {
        auto t = source.lock();
        if (!t) return true;
        if (!shared && std::any_of(std::begin(common), std::end(common), [&](auto* c) { return *c == t; }))
            return false;
        t->Evict();
        return true;
    });
}

// The last step of each render: the kernel must already have its sources and values, since the
// program runs here.
void HumanVirtualTexture::Dispatch(int kernel, const gfx::RenderTexturePtr& target, const char* slot) {
    if (myRampsDirty) {
        // Ramps without a gradient are skipped and leave their part of the buffer as it was; the
        // renders tell the kernel through the enable flags not to use them.
        for (size_t r = 0; r < myRamps.size(); ++r)
            if (myHasRamp[r]) myOwn.ramps->SetData(myRamps[r], r * RAMP_SIZE);
        myRampsDirty = false;
    }
    myComputeShader->SetBuffer(kernel, "Ramps", myOwn.ramps);
    myComputeShader->SetTexture(kernel, slot, target);
    // The group count follows the target's own size, so the 1024 head and the 512 textures share
    // this code.
    myComputeShader->Dispatch(kernel, gfx::ComputeShader::GroupsFor(target->Width()),
                              gfx::ComputeShader::GroupsFor(target->Height()));
    ++myDispatches;
}

// Binds every input again on each call, so it may run after any mix of setters. A layer is
// switched on only when everything it needs is there: blush needs its picture, eyebrows need a
// picture and a ramp.
void HumanVirtualTexture::RenderHeadTexture() {
    int k = Kernel("render_head_texture", myRenderHeadTextureKernelIndex);
    if (k < 0) return;
    auto& s = *myComputeShader;
    Source(k, "_head_skin_texture", Or(myHeadSkinTexture));
    Source(k, "_head_mask_01", Or(myHeadMask01));
    Source(k, "_head_mask_02", Or(myHeadMask02));
    // This is already the offset from BalanceOffset, not the raw balance given to the setter.
    s.SetVector("_skin_color_balance", V(mySkinColorBalance));
    s.SetVector("_skin_color_hsv", V(mySkinColorHSV));
    s.SetInt("_iris_enabled", HasRamp(Ramp::Iris) ? 1 : 0);
    s.SetVector("_iris_color_hsv", V(myIrisColorHSV));
    // The wrinkle maps follow HeadShapeGender at the time of the render. The normal render chooses
    // by the same value, so after a gender change both head textures have to be rendered again.
    Source(k, "_wrinkles_base_texture", Or(Masculine() ? myMaleHeadWrinklesBase : myFemaleHeadWrinklesBase));
    Source(k, "_wrinkles_mask_texture", Or(Masculine() ? myMaleHeadWrinklesMask : myFemaleHeadWrinklesMask));
    s.SetFloat("_wrinkles_eyes", myWrinklesEyes);
    s.SetFloat("_wrinkles_cheeks", myWrinklesCheeks);
    s.SetFloat("_wrinkles_forehead", myWrinklesForehead);
    s.SetFloat("_wrinkles_lips", myWrinklesLips);
    Layer(k, "_freckles_enabled", "_freckles_texture", myFrecklesTexture, bool(myFrecklesTexture));
    s.SetInt("_freckles_override_hue", myFrecklesOverrideHue ? 1 : 0);
    s.SetFloat("_freckles_hue_override", myFrecklesHueOverride);
    s.SetFloat("_freckles_saturation_additive", myFrecklesSaturationAdditive);
    s.SetFloat("_freckles_value_additive", myFrecklesValueAdditive);
    Layer(k, "_eyebrows_enabled", "_eyebrows_texture", myEyebrowsTexture, myEyebrowsTexture && HasRamp(Ramp::Eyebrows));
    s.SetVector("_lip_color_balance", V(myLipColorBalance));
    s.SetVector("_lip_color_hsv", V(myLipColorHsv));
    Layer(k, "_blush_enabled", "_blush_texture", myBlushTexture, bool(myBlushTexture));
    s.SetColor("_blush_color", myBlushColor);
    Layer(k, "_eyeliner_enabled", "_eyeliner_texture", myEyelinerTexture, bool(myEyelinerTexture));
    s.SetColor("_eyeliner_color", myEyelinerColor);
    Layer(k, "_eyeshadow_enabled", "_eyeshadow_texture", myEyeshadowTexture,
          myEyeshadowTexture && HasRamp(Ramp::Eyeshadow));
    s.SetFloat("_eyeshadow_strength", myEyeshadowStrength);
    Layer(k, "_lipstick_enabled", "_lipstick_texture", myLipstickTexture, bool(myLipstickTexture));
    s.SetColor("_lipstick_color", myLipstickColor);
    // A hat that hides the hair turns the hairline off; its texture stays bound.
    bool hairline = myHairSkinTexture && HasRamp(Ramp::Hair);
    // With picture and ramp present but the hair hidden, the flag is 0 while the real picture is
    // still bound; without either of them the fallback is bound too.
    s.SetInt("_hair_skin_texture_enabled", hairline && myHairSkinTextureEnabled ? 1 : 0);
    Source(k, "_hair_skin_texture", hairline ? myHairSkinTexture : Or(nullptr));
    Layer(k, "_facial_hair_enabled", "_facial_hair_skin_texture", myFacialHairSkinTexture,
          myFacialHairSkinTexture && HasRamp(Ramp::FacialHairSkin));
    Dispatch(k, myOwn.head, "_head_texture");
}

void HumanVirtualTexture::RenderHeadNormalTexture() {
    int k = Kernel("render_head_normal_texture", myRenderHeadNormalTextureIndex);
    if (k < 0) return;
    auto& s = *myComputeShader;
    // A missing normal map needs a flat normal, not the white fallback of Or, since white read as
    // a normal would tilt the surface.
    auto flat = [&](const std::shared_ptr<gfx::Texture>& t) { return t ? t : gfx::Texture::FlatNormal(); };
    Source(k, "_eye_normal_mask", Or(myEyeNormalMask));
    Source(k, "_head_shape_normal_texture", flat(myHeadShapeNormalTexture));
    Source(k, "_head_eye_shape_normal_texture", flat(myEyeShapeNormalTexture));
    Source(k, "_wrinkles_normal_texture", flat(Masculine() ? myMaleHeadWrinklesNormal : myFemaleHeadWrinklesNormal));
    Source(k, "_wrinkles_mask_texture", Or(Masculine() ? myMaleHeadWrinklesMask : myFemaleHeadWrinklesMask));
    s.SetFloat("_wrinkles_eyes", myWrinklesEyes);
    s.SetFloat("_wrinkles_cheeks", myWrinklesCheeks);
    s.SetFloat("_wrinkles_forehead", myWrinklesForehead);
    s.SetFloat("_wrinkles_lips", myWrinklesLips);
    Dispatch(k, myOwn.headNormal, "_head_normal_texture");
}

// The skin balance and HSV are the same members the head render reads, so a change of skin colour
// needs both renders or head and body differ.
void HumanVirtualTexture::RenderBodyTexture() {
    int k = Kernel("render_body_texture", myRenderBodyTextureKernelIndex);
    if (k < 0) return;
    auto& s = *myComputeShader;
    Source(k, "_body_skin_texture", Or(myBodySkinTexture));
    Source(k, "_body_mask", Or(myBodyMask));
    s.SetVector("_skin_color_balance", V(mySkinColorBalance));
    s.SetVector("_skin_color_hsv", V(mySkinColorHSV));
    Dispatch(k, myOwn.body, "_body_texture");
}

void HumanVirtualTexture::RenderHairTexture() {
    int k = Kernel("render_hair_texture", myRenderHairTextureKernelIndex);
    if (k < 0) return;
    auto& s = *myComputeShader;
    // Even when this is false the kernel is dispatched, so the target is written again rather than
    // left with the previous hair.
    bool on = myHairTexture && HasRamp(Ramp::Hair);
    s.SetInt("_hair_enabled", on ? 1 : 0);
    Source(k, "_hair_texture", on ? myHairTexture : Or(nullptr));
    if (on) {
        s.SetVector("_hair_hsv", V(myHairHSV));
        // Highlight and ombre each depend on their own ramp and can be off while the base hair
        // colour is on.
        s.SetInt("_hair_highlight_enabled", HasRamp(Ramp::HairHighlight) ? 1 : 0);
        s.SetVector("_hair_highlight_hsv", V(myHairHighlightHSV));
        s.SetFloat("_hair_highlight_strength_01", myHairHighlightStrength[0]);
        s.SetFloat("_hair_highlight_strength_02", myHairHighlightStrength[1]);
        s.SetFloat("_hair_highlight_strength_03", myHairHighlightStrength[2]);
        s.SetFloat("_hair_highlight_strength_04", myHairHighlightStrength[3]);
        s.SetInt("_hair_ombre_enabled", HasRamp(Ramp::HairOmbre) ? 1 : 0);
        s.SetVector("_hair_ombre_hsv", V(myHairOmbreHSV));
        s.SetFloat("_hair_ombre_strength", myHairOmbreStrength);
    }
    Dispatch(k, myOwn.hair, "_hair_texture_result");
}

void HumanVirtualTexture::RenderFacialHairTexture() {
    int k = Kernel("render_facial_hair_texture", myRenderFacialHairTextureKernelIndex);
    if (k < 0) return;
    // The mesh has a ramp of its own. The beard painted on the skin is a layer of the head render
    // with the FacialHairSkin ramp, so recolouring a beard takes both gradients and both renders.
    bool on = myFacialHairTexture && HasRamp(Ramp::FacialHairMesh);
    myComputeShader->SetInt("_facial_hair_mesh_enabled", on ? 1 : 0);
    Source(k, "_facial_hair_texture", on ? myFacialHairTexture : Or(nullptr));
    Dispatch(k, myOwn.facialHair, "_facial_hair_texture_result");
}

void HumanVirtualTexture::Describe(Type<HumanVirtualTexture>& t) {
    t.Field("HeadShapeGender", &HumanVirtualTexture::HeadShapeGender);
}

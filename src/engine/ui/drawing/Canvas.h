#pragma once
// A canvas: the root of a UI tree drawn over the screen. Overlay canvases draw in ascending sorting
// order (a higher order lies on top and is hit first); equal orders keep the order they were enabled
// in. The root's rectangle covers the screen at the canvas's scale factor, which a CanvasScaler sets.

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace gfx {
class RenderTexture;
}

namespace ui {

class RectTransform;

class Canvas : public Component {
public:
    int SortingOrder() const { return mySortingOrder; }
    void SetSortingOrder(int order);
    /// Screen pixels per canvas unit.
    float ScaleFactor() const { return myScaleFactor; }
    void SetScaleFactor(float scale);
    /// The root rectangle's size in canvas units: the screen divided by the scale factor.
    Vec2 RootSize() const;
    bool IsRootCanvas() const;
    /// Draws this canvas into a render target instead of over the screen (a picture that a camera
    /// or an image shows). Such a canvas takes no pointer input.
    void SetTarget(std::shared_ptr<gfx::RenderTexture> target);
    const std::shared_ptr<gfx::RenderTexture>& Target() const { return myTarget; }
    /// Pixels of what the canvas draws on: its target, or the screen.
    IVec2 SurfaceSize() const;

    /// The size of the screen (or the target being drawn) in pixels. Set by the window each frame.
    static IVec2 ScreenSize() { return theScreen; }
    static void SetScreenSize(IVec2 size);
    /// Enabled root canvases over the screen, lowest sorting order first.
    static std::vector<Canvas*> Sorted();
    /// Enabled root canvases that draw into render targets.
    static std::vector<Canvas*> Targeted();
    /// Every enabled root canvas.
    static std::vector<Canvas*> All();

    void OnEnable() override;
    void OnDisable() override;

private:
    int mySortingOrder = 0;
    float myScaleFactor = 1;
    uint64_t myEnableSerial = 0;
    std::shared_ptr<gfx::RenderTexture> myTarget;
    static inline IVec2 theScreen{1080, 1920};
};

/// Keeps its canvas's scale factor so that the reference size fits the screen in "expand" mode: the
/// whole reference rectangle stays visible and the canvas grows along the longer side.
class CanvasScaler : public Component {
public:
    Vec2 ReferenceResolution() const { return myReference; }
    void SetReferenceResolution(Vec2 size) { myReference = size; }
    /// The scale factor for a screen size.
    float ScaleFor(IVec2 screen) const;
    /// Brings the canvas to the current screen (or target); run by the layout pass before layout.
    void Apply();

private:
    Vec2 myReference{1080, 1920};
};

/// Opacity and input for a sub-tree. Alphas multiply down the tree, each clamped to 0..1; a group
/// that is not interactable disables controls below it; one that does not block raycasts lets the
/// pointer through to what lies beneath.
class CanvasGroup : public Component {
public:
    float Alpha() const { return myAlpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return myInteractable; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return myBlocksRaycasts; }
    void SetBlocksRaycasts(bool on);
    /// Stops the walk up the tree: groups above do not apply.
    bool IgnoreParentGroups() const { return myIgnoreParents; }
    void SetIgnoreParentGroups(bool on);

    void OnEnable() override;
    void OnDisable() override;

    /// The product of the group alphas from the object up to its canvas.
    static float EffectiveAlpha(const Object& object);
    static bool EffectiveInteractable(const Object& object);
    static bool EffectiveBlocksRaycasts(const Object& object);

private:
    float myAlpha = 1;
    bool myInteractable = true;
    bool myBlocksRaycasts = true;
    bool myIgnoreParents = false;
};

} // namespace ui

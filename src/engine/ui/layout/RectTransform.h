#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position of the pivot relative to the anchors, and the size
// beyond the anchors' span. Units are canvas units; y points up. World values are screen pixels with
// the origin at the lower left. Children draw in sibling order: later siblings lie on top.
//
// The object's local scale scales the rectangle about its pivot (press and pop animations use it);
// its local position and rotation are not used by the UI.

#include "engine/core/Object.h"
#include "engine/ui/layout/Anchor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return myAnchorMin; }
    Vec2 AnchorMax() const { return myAnchorMax; }
    Vec2 Pivot() const { return myPivot; }
    Vec2 AnchoredPosition() const { return myAnchoredPosition; }
    Vec2 SizeDelta() const { return mySizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// Lower left corner relative to the lower left anchor, and upper right relative to the upper right.
    Vec2 OffsetMin() const { return myAnchoredPosition - mySizeDelta * myPivot; }
    Vec2 OffsetMax() const { return myAnchoredPosition + mySizeDelta * (Vec2(1) - myPivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Insets from the parent's edges when stretched over it: left, bottom, right, top.
    void SetInsets(float left, float bottom, float right, float top);
    /// Size on one axis (0 x, 1 y), keeping the anchors; the pivot stays put.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(Vec2 size);

    /// Applies a named preset ("UpperCenter", "StretchAll"...); false for an unknown name.
    bool SetAnchorPreset(std::string_view name, bool alsoPivot = true);
    void SetAnchorPreset(Anchor anchor, bool alsoPivot = true);

    /// The rectangle in its own units, relative to the pivot.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    /// Screen pixels: the lower left corner and size.
    Rect WorldRect() const;
    /// Screen pixels: 0 lower left, 1 upper left, 2 upper right, 3 lower right.
    std::array<Vec3, 4> WorldCorners() const;
    /// Screen pixels per canvas unit along each axis (canvas scale times local scales).
    Vec2 WorldScale() const;
    /// Screen pixel position of the pivot.
    Vec2 WorldPivot() const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const { return WorldRect().Contains(screen); }

    /// The RectTransform of the parent object, or null.
    RectTransform* ParentRect() const;
    /// The canvas this rectangle draws on: the nearest one up the tree.
    Canvas* GetCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    struct World {
        Vec2 origin{0}; // pivot in screen pixels
        Vec2 scale{1};
        Rect local;
    };
    const World& Resolve() const;

    Vec2 myAnchorMin{0.5f};
    Vec2 myAnchorMax{0.5f};
    Vec2 myPivot{0.5f};
    Vec2 myAnchoredPosition{0};
    Vec2 mySizeDelta{100, 100};

    mutable World myWorld;
    mutable uint64_t myStamp = 0;
    mutable uint64_t myTransformVersion = 0;
    mutable uint64_t myParentSerial = 0;
    mutable uint64_t mySerial = 0;
};

} // namespace ui

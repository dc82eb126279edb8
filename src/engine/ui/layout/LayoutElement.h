#pragma once
// The interfaces of layout: elements report minimum, preferred and flexible sizes per axis (0
// horizontal, 1 vertical); controllers (groups, fitters) set sizes and positions of rectangles. The
// layout pass asks every element for the horizontal sizes, sets widths, then does the same for the
// vertical axis, so that wrapped text knows its width before it reports its height.

#include "engine/core/Object.h"

namespace ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called bottom-up before the sizes of an axis are read.
    virtual void CalculateLayoutInput(int axis) {}
    virtual float MinSize(int axis) const { return 0; }
    virtual float PreferredSize(int axis) const { return 0; }
    /// Negative: no flexible size.
    virtual float FlexibleSize(int axis) const { return -1; }
    /// The element with the highest priority on an object answers.
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Called top-down per axis, after the inputs of that axis are calculated.
    virtual void SetLayout(int axis) = 0;
};

/// Overrides the sizes that an object's other elements report. Negative values do not override.
class LayoutElement : public Component, public ILayoutElement {
public:
    float MinSize(int axis) const override { return myMin[axis]; }
    float PreferredSize(int axis) const override { return myPreferred[axis]; }
    float FlexibleSize(int axis) const override { return myFlexible[axis]; }
    int LayoutPriority() const override { return myPriority; }
    bool IgnoreLayout() const { return myIgnore; }

    void SetMinSize(int axis, float v);
    void SetPreferredSize(int axis, float v);
    void SetFlexibleSize(int axis, float v);
    void SetMinWidth(float v) { SetMinSize(0, v); }
    void SetMinHeight(float v) { SetMinSize(1, v); }
    void SetPreferredWidth(float v) { SetPreferredSize(0, v); }
    void SetPreferredHeight(float v) { SetPreferredSize(1, v); }
    void SetFlexibleWidth(float v) { SetFlexibleSize(0, v); }
    void SetFlexibleHeight(float v) { SetFlexibleSize(1, v); }
    /// Taken out of its group's arrangement (a badge pinned over a tile).
    void SetIgnoreLayout(bool on);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 myMin{-1}, myPreferred{-1}, myFlexible{-1};
    int myPriority = 1;
    bool myIgnore = false;
};

/// Layout sizes of an object, combined over its elements by priority.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes GetLayoutSizes(const Object& object, int axis);
bool IgnoresLayout(const Object& object);

} // namespace ui

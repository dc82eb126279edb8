#pragma once
// Groups that arrange their children: a row, a column, or a grid of cells. Children are placed from
// the group's upper left corner inward by the padding, in sibling order; inactive children and those
// whose LayoutElement ignores layout are skipped. A group also reports the sizes its children need,
// so that a ContentSizeFitter or an outer group can size it.

#include "engine/ui/layout/Anchor.h"
#include "engine/ui/layout/LayoutElement.h"

#include <vector>

namespace ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static Padding All(float v) { return {v, v, v, v}; }
    static Padding Sym(float horizontal, float vertical) { return {horizontal, horizontal, vertical, vertical}; }
    bool operator==(const Padding&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    const Padding& GetPadding() const { return myPadding; }
    void SetPadding(const Padding& p);
    Anchor ChildAlignment() const { return myAlignment; }
    void SetChildAlignment(Anchor a);

    float MinSize(int axis) const override { return myTotals[axis].min; }
    float PreferredSize(int axis) const override { return myTotals[axis].preferred; }
    float FlexibleSize(int axis) const override { return myTotals[axis].flexible; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The children that take part, in order.
    std::vector<RectTransform*> LaidChildren() const;
    RectTransform& Self() const;
    /// Offset from the leading edge (left or top) of a block of `required` units on an axis.
    float StartOffset(int axis, float required) const;
    /// Places a child at `pos` from the leading edge; a negative size keeps the child's own size.
    static void Place(RectTransform& child, int axis, float pos, float size);

    Padding myPadding;
    Anchor myAlignment = Anchor::UpperLeft;
    LayoutSizes myTotals[2];
};

/// A row (horizontal) or a column (vertical) with spacing between children.
class LinearLayoutGroup : public LayoutGroup {
public:
    explicit LinearLayoutGroup(bool vertical = false) : myVertical(vertical) {}
    bool IsVertical() const { return myVertical; }
    void SetVertical(bool v);
    float Spacing() const { return mySpacing; }
    void SetSpacing(float s);
    /// Whether the group sets its children's width and height from their layout sizes.
    void SetChildControlSize(bool width, bool height);
    /// Whether children share the spare room (flexible at least 1).
    void SetChildForceExpand(bool width, bool height);
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;
    bool myVertical;
    float mySpacing = 0;
    bool myControl[2] = {true, true};
    bool myExpand[2] = {false, false};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

/// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 CellSize() const { return myCell; }
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return mySpacing; }
    void SetSpacing(Vec2 spacing);
    void SetConstraint(Constraint c, int count);
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int Columns(size_t count) const;
    Vec2 myCell{100, 100};
    Vec2 mySpacing{0};
    Constraint myConstraint = Constraint::Flexible;
    int myCount = 2;
};

/// Sizes its own rectangle to the content's minimum or preferred size on each axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    void SetFit(Fit horizontal, Fit vertical);
    void SetLayout(int axis) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Fit myFit[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

/// The layout pass. It runs in the Layout phase when something changed since the last pass, and on
/// demand for a sub-tree that must be measured at once.
class LayoutRebuilder {
public:
    /// Lays out the sub-tree at `root` now.
    static void ForceRebuild(RectTransform& root);
    /// Lays out every canvas if anything changed since the last pass; true when it did work.
    static bool RebuildIfChanged();
    /// Passes that did work, for statistics and tests.
    static uint64_t PassCount();
};

} // namespace ui

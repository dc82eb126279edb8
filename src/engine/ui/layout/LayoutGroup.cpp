/*
 * Measures and arranges trees of rectangles, one axis at a time. For each axis a pass first walks
 * bottom-up, where groups store their needs in myTotals, then top-down, where fitters and groups
 * write sizes and positions. The horizontal axis is finished before the vertical one starts,
 * because a flexible grid derives its row count from its final width. Stamps from Changes and a
 * hash of the tree's shape decide whether a pass has to run at all.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/layout/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ui {

void LayoutGroup::SetPadding(const Padding& p) { AssignLayout(myPadding, p); }
void LayoutGroup::SetChildAlignment(Anchor a) { AssignLayout(myAlignment, a); }
void LayoutGroup::OnEnable() { Changes::Layout(); }
void LayoutGroup::OnDisable() { Changes::Layout(); }

// Adds a RectTransform when the object has none, so even a const query can change the object.
RectTransform& LayoutGroup::Self() const {
    RectTransform* rt = GetObject().GetComponent<RectTransform>().Get();
    if (!rt) rt = GetObject().AddComponent<RectTransform>().Get();
    return *rt;
}

std::vector<RectTransform*> LayoutGroup::LaidChildren() const {
    std::vector<RectTransform*> out;
    for (Object* c : GetObject().Children()) {
        // ActiveSelf looks at the child alone, so an inactive parent above the group does not
        // empty the list.
        if (c->IsDestroyed() || !c->ActiveSelf() || IgnoresLayout(*c)) continue;
        if (RectTransform* rt = c->GetComponent<RectTransform>().Get()) out.push_back(rt);
    }
    return out;
}

// `required` excludes the padding. In a width of 300 with 10 of padding on each side, a block of
// 100 leaves 180 spare, and UpperCenter starts it at 10 + 180 * 0.5 = 100. A block that is too
// large makes the surplus negative, so a centred one sticks out equally on both sides.
float LayoutGroup::StartOffset(int axis, float required) const {
    float pad = axis == 0 ? myPadding.left + myPadding.right : myPadding.top + myPadding.bottom;
    float surplus = Self().Size()[axis] - (required + pad);
    Vec2 a = AnchorPoint(myAlignment);
    // Anchor points have y up while offsets run down from the top, hence the flip: an upper anchor
    // gives 0, a lower one 1.
    float along = axis == 0 ? a.x : 1 - a.y;
    return (axis == 0 ? myPadding.left : myPadding.top) + surplus * along;
}

void LayoutGroup::Place(RectTransform& child, int axis, float pos, float size) {
    // Anchored at the parent's upper left; y runs down from the top edge.
    Vec2 amin = child.AnchorMin(), amax = child.AnchorMax();
    // With both anchors together on this axis, the size delta is the size itself. The other axis
    // keeps its anchors, since it is placed by its own call.
    amin[axis] = amax[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchors(amin, amax);
    Vec2 sd = child.SizeDelta();
    if (size >= 0) sd[axis] = size;
    else size = sd[axis];
    child.SetSizeDelta(sd);
    Vec2 p = child.AnchoredPosition();
    Vec2 pivot = child.Pivot();
    // The position is that of the pivot, not of the edge: pos 10, size 40 and a pivot at 0.5 give
    // 30 horizontally and -30 vertically.
    p[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    child.SetAnchoredPosition(p);
}

// ---------------------------------------------------------------------------------------------

void LinearLayoutGroup::SetVertical(bool v) { AssignLayout(myVertical, v); }
void LinearLayoutGroup::SetSpacing(float s) { AssignLayout(mySpacing, s); }
void LinearLayoutGroup::SetChildControlSize(bool width, bool height) {
    AssignLayout(myControl[0], width);
    AssignLayout(myControl[1], height);
}
void LinearLayoutGroup::SetChildForceExpand(bool width, bool height) {
    AssignLayout(myExpand[0], width);
    AssignLayout(myExpand[1], height);
}

LayoutSizes LinearLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    LayoutSizes s;
    // A child the group does not control counts with its current size as both minimum and
    // preferred, so it never shrinks. Forced expansion can still widen its slot.
    if (!myControl[axis]) {
        s.min = s.preferred = child.Size()[axis];
    } else {
        s = GetLayoutSizes(child.GetObject(), axis);
    }
    if (myExpand[axis]) s.flexible = std::max(s.flexible, 1.f);
    s.flexible = std::max(0.f, s.flexible);
    return s;
}

void LinearLayoutGroup::CalculateLayoutInput(int axis) {
    // True when the axis runs across the line of children: horizontal for a column, vertical for a
    // row. Across, the largest child counts; along, the children add up.
    bool across = myVertical != (axis == 1);
    float pad = axis == 0 ? myPadding.left + myPadding.right : myPadding.top + myPadding.bottom;
    LayoutSizes t{pad, pad, 0};
    auto children = LaidChildren();
    for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(*c, axis);
        if (across) {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        } else {
            t.min += s.min + mySpacing;
            t.preferred += s.preferred + mySpacing;
            t.flexible += s.flexible;
        }
    }
    // The loop adds a gap after every child, so one is taken back: padding 20, spacing 10 and
    // children of 100 and 50 give 20 + 110 + 60 - 10 = 180.
    if (!across && !children.empty()) {
        t.min -= mySpacing;
        t.preferred -= mySpacing;
    }
    t.preferred = std::max(t.preferred, t.min);
    // A negative value makes GetLayoutSizes pass over this group, leaving the flexible size to
    // other components on the object.
    if (t.flexible <= 0) t.flexible = -1;
    myTotals[axis] = t;
}

void LinearLayoutGroup::SetLayout(int axis) {
    bool across = myVertical != (axis == 1);
    float size = Self().Size()[axis];
    float pad = axis == 0 ? myPadding.left + myPadding.right : myPadding.top + myPadding.bottom;
    Vec2 a = AnchorPoint(myAlignment);
    float along = axis == 0 ? a.x : 1 - a.y;
    auto children = LaidChildren();
    if (across) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            LayoutSizes s = ChildSizes(*c, axis);
            // A flexible child fills the room inside the padding, others stop at their preferred
            // size, and neither goes below its minimum. With size 200, padding 20 and preferred
            // 100, the result is 180 for a flexible child and 100 otherwise.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            float start = StartOffset(axis, required);
            if (myControl[axis]) Place(*c, axis, start, required);
            else Place(*c, axis, start + (required - c->Size()[axis]) * along, -1);
        }
        return;
    }
    // Totals come from CalculateLayoutInput, which must have run for this axis with the same
    // children.
    const LayoutSizes& t = myTotals[axis];
    float pos = axis == 0 ? myPadding.left : myPadding.top;
    float flexUnit = 0;
    float surplus = size - t.preferred;
    float flexTotal = std::max(0.f, t.flexible);
    if (surplus > 0) {
        // Spare room either moves the whole block by the alignment or goes to flexible children,
        // never both. The padding is taken off here because StartOffset adds it again.
        if (flexTotal <= 0) pos = StartOffset(axis, t.preferred - pad);
        else flexUnit = surplus / flexTotal;
    }
    // How far children get from minimum (0) to preferred (1). Minimums 40 and 60 with preferred 80
    // and 120 in a size of 150, without padding or spacing, give 0.5 and so 60 and 90. The test
    // avoids dividing by zero when both totals agree.
    float shrink = t.min != t.preferred ? math::Clamp01((size - t.min) / (t.preferred - t.min)) : 0.f;
    for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(*c, axis);
        float childSize = math::LerpUnclamped(s.min, s.preferred, shrink) + s.flexible * flexUnit;
        if (myControl[axis]) Place(*c, axis, pos, childSize);
        else Place(*c, axis, pos + (childSize - c->Size()[axis]) * along, -1);
        // Advances by the slot, not by the child's own size, so an uncontrolled child does not
        // shift its later siblings.
        pos += childSize + mySpacing;
    }
}

// ---------------------------------------------------------------------------------------------

void GridLayoutGroup::SetCellSize(Vec2 size) { AssignLayout(myCell, size); }
void GridLayoutGroup::SetSpacing(Vec2 spacing) { AssignLayout(mySpacing, spacing); }
void GridLayoutGroup::SetConstraint(Constraint c, int count) {
    AssignLayout(myConstraint, c);
    // At least 1, because the fixed row count is used as a divisor.
    AssignLayout(myCount, std::max(1, count));
}

// A fixed row count rounds up: 7 children in 3 rows need 3 columns. The flexible case reads the
// current width, so it is only meaningful once the horizontal axis has been laid out.
int GridLayoutGroup::Columns(size_t count) const {
    if (myConstraint == Constraint::FixedColumnCount) return myCount;
    if (myConstraint == Constraint::FixedRowCount)
        return std::max(1, int((count + size_t(myCount) - 1) / size_t(myCount)));
    float width = Self().Size().x - myPadding.left - myPadding.right;
    // One spacing is added because n cells have n - 1 gaps: width 320, cells of 100 and spacing 10
    // give 330 / 110 = 3. The small term keeps rounding from losing a column that fits exactly.
    return std::max(1, int(std::floor((width + mySpacing.x + 1e-3f) / (myCell.x + mySpacing.x))));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    size_t n = LaidChildren().size();
    if (axis == 0) {
        // Without a constraint the grid can narrow to one column but prefers a nearly square
        // shape: 7 children ask for 3 columns.
        int minCols = 1, prefCols = std::max(1, int(std::ceil(std::sqrt(double(n)))));
        if (myConstraint == Constraint::FixedColumnCount) minCols = prefCols = myCount;
        else if (myConstraint == Constraint::FixedRowCount)
            minCols = prefCols = std::max(1, int((n + size_t(myCount) - 1) / size_t(myCount)));
        float pad = myPadding.left + myPadding.right;
        myTotals[0] = {pad + (myCell.x + mySpacing.x) * float(minCols) - mySpacing.x,
                       pad + (myCell.x + mySpacing.x) * float(prefCols) - mySpacing.x, -1};
    } else {
        int cols = Columns(n);
        int rows = myConstraint == Constraint::FixedRowCount ? myCount : int((n + size_t(cols) - 1) / size_t(cols));
        float v = myPadding.top + myPadding.bottom + (myCell.y + mySpacing.y) * float(rows) - mySpacing.y;
        myTotals[1] = {v, v, -1};
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = LaidChildren();
    // Also keeps the column count below from becoming 0, which would divide by zero.
    if (children.empty()) return;
    // Unused columns do not count, so two children in a grid of five columns are aligned as a
    // block of two.
    int cols = std::min(Columns(children.size()), int(children.size()));
    int rows = int((children.size() + size_t(cols) - 1) / size_t(cols));
    float required = axis == 0 ? float(cols) * myCell.x + float(cols - 1) * mySpacing.x
                               : float(rows) * myCell.y + float(rows - 1) * mySpacing.y;
    float start = StartOffset(axis, required);
    for (size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1.
        int col = int(i) % cols, row = int(i) / cols;
        float pos =
            axis == 0 ? start + float(col) * (myCell.x + mySpacing.x) : start + float(row) * (myCell.y + mySpacing.y);
        Place(*children[i], axis, pos, myCell[axis]);
    }
}

// ---------------------------------------------------------------------------------------------

void ContentSizeFitter::SetFit(Fit horizontal, Fit vertical) {
    AssignLayout(myFit[0], horizontal);
    AssignLayout(myFit[1], vertical);
}
void ContentSizeFitter::OnEnable() { Changes::Layout(); }
void ContentSizeFitter::OnDisable() { Changes::Layout(); }

void ContentSizeFitter::SetLayout(int axis) {
    if (myFit[axis] == Fit::Unconstrained) return;
    // A group on the same object answers here with the totals it has just calculated, so the
    // rectangle wraps that group's children.
    LayoutSizes s = GetLayoutSizes(GetObject(), axis);
    float size = myFit[axis] == Fit::MinSize ? s.min : s.preferred;
    if (auto rt = GetObject().GetComponent<RectTransform>()) rt->SetSizeWithCurrentAnchors(axis, size);
}

// ---------------------------------------------------------------------------------------------

namespace {

uint64_t thePasses = 0;
// What the last full pass saw; forced rebuilds keep their own records in ForcedRoots.
uint64_t theLastStamp = 0;
uint64_t theLastShape = 0;

void Inputs(Object& o, int axis) {
    if (!o.ActiveInHierarchy()) return;
    // Children first, since a group's totals are built from the sizes its children report.
    for (Object* c : o.Children()) Inputs(*c, axis);
    for (Component* c : o.Components())
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->IsEnabled()) e->CalculateLayoutInput(axis);
}

void Controls(Object& o, int axis) {
    if (!o.ActiveInHierarchy()) return;
    // Fitters size the object itself before its groups arrange the children inside it.
    for (Component* c : o.Components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c); f && c->IsEnabled()) f->SetLayout(axis);
    for (Component* c : o.Components())
        if (auto* g = dynamic_cast<ILayoutController*>(c); g && c->IsEnabled() && !dynamic_cast<ContentSizeFitter*>(c))
            g->SetLayout(axis);
    // Children last, so a nested group already has the size its parent gave it.
    for (Object* c : o.Children()) Controls(*c, axis);
}

/// A cheap fingerprint of a tree's shape, so that reordering or reparenting is noticed.
void MixShape(const Object& o, uint64_t& h) {
    h = (h ^ reinterpret_cast<uintptr_t>(&o)) * 1099511628211ull;
    // The count tells nesting apart: without it, a child and a following sibling would hash alike.
    // Inactive children are not walked, so switching one on or off changes the result too.
    h = (h ^ o.ChildCount()) * 1099511628211ull;
    for (const Object* c : o.Children())
        if (c->ActiveInHierarchy()) MixShape(*c, h);
}

uint64_t Shape() {
    uint64_t h = 1469598103934665603ull;
    for (Canvas* c : Canvas::All()) MixShape(c->GetObject(), h);
    return h;
}

/// What a forced rebuild of a sub-tree last saw: asked every frame, it works only after a change.
struct Forced {
    uint64_t stamp = 0, shape = 0;
};
std::unordered_map<const Object*, Forced>& ForcedRoots() {
    static std::unordered_map<const Object*, Forced> roots;
    return roots;
}

void Rebuild(RectTransform& root) {
    Changes::LayoutScope scope;
    for (int axis = 0; axis < 2; ++axis) {
        // A fitter below a group resizes its object after the group placed it; one more round
        // places it again. The arrangement is idempotent, so the rounds stop once nothing moves.
        for (int round = 0; round < 3; ++round) {
            // Visual changes serve as the sign that something moved; a round that leaves the stamp
            // alone ends this axis.
            uint64_t before = Changes::VisualStamp();
            Inputs(root.GetObject(), axis);
            Controls(root.GetObject(), axis);
            if (Changes::VisualStamp() == before || round == 2) break;
        }
    }
}

} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& root) {
    uint64_t shape = 1469598103934665603ull;
    MixShape(root.GetObject(), shape);
    auto& roots = ForcedRoots();
    // Entries are not removed one by one, so this bounds the map; a forgotten root merely gets
    // laid out again.
    if (roots.size() > 256) roots.clear();
    Forced& f = roots[&root.GetObject()];
    // The stamp is shared by all trees, so a layout change elsewhere also makes this root rebuild.
    if (f.stamp == Changes::LayoutStamp() && f.shape == shape) return;
    Rebuild(root);
    // The stamp is read again after the work, so changes reported during the rebuild do not
    // trigger another one.
    f = {Changes::LayoutStamp(), shape};
}

bool LayoutRebuilder::RebuildIfChanged() {
    // The safe area and the scalers come before the comparison, so a layout change they report is
    // handled in this same call.
    SafeArea::Follow();
    for (Canvas* c : Canvas::All())
        if (auto s = c->GetObject().GetComponent<CanvasScaler>()) s->Apply();
    uint64_t shape = Shape();
    if (Changes::LayoutStamp() == theLastStamp && shape == theLastShape) return false;
    for (Canvas* c : Canvas::All())
        if (auto rt = c->GetObject().GetComponent<RectTransform>()) Rebuild(*rt);
    // Taken after the pass, so the pass does not see its own changes as new ones next time.
    theLastStamp = Changes::LayoutStamp();
    theLastShape = shape;
    ++thePasses;
    return true;
}

uint64_t LayoutRebuilder::PassCount() { return thePasses; }

} // namespace ui

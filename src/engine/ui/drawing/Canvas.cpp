/*
 * Tracks the enabled canvases with their size, scale and draw order, and resolves the group
 * settings that apply to an object. OnEnable and OnDisable maintain a shared list; All takes the
 * roots from it in order, and Sorted and Targeted split those by target. CanvasScaler::Apply turns
 * the surface size into a scale factor, from which RootSize follows. The Effective functions of
 * CanvasGroup share one walk up the tree.
 */
#include "engine/ui/drawing/Canvas.h"

#include "engine/render/RenderTexture.h"

#include "engine/ui/Changes.h"
#include "engine/ui/layout/RectTransform.h"

#include <algorithm>

namespace ui {
namespace {
std::vector<Canvas*>& Active() {
    static std::vector<Canvas*> all;
    return all;
}
uint64_t theEnableSerial = 0;
} // namespace

void Canvas::SetSortingOrder(int order) { AssignVisual(mySortingOrder, order); }
// The floor keeps RootSize from dividing by zero or turning negative.
void Canvas::SetScaleFactor(float scale) { AssignLayout(myScaleFactor, scale > 1e-4f ? scale : 1e-4f); }

Vec2 Canvas::RootSize() const { return Vec2(SurfaceSize()) / myScaleFactor; }

IVec2 Canvas::SurfaceSize() const {
    if (myTarget) return glm::max(IVec2(myTarget->Width(), myTarget->Height()), IVec2(1));
    return theScreen;
}

void Canvas::SetTarget(std::shared_ptr<gfx::RenderTexture> target) {
    if (target == myTarget) return;
    myTarget = std::move(target);
    Changes::Layout();
}

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent, so a canvas does not find itself.
    for (Object* o = GetObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::SetScreenSize(IVec2 size) {
    size = glm::max(size, IVec2(1));
    AssignLayout(theScreen, size);
}

std::vector<Canvas*> Canvas::Sorted() {
    std::vector<Canvas*> out;
    for (Canvas* c : All())
        if (!c->myTarget) out.push_back(c);
    return out;
}

std::vector<Canvas*> Canvas::Targeted() {
    std::vector<Canvas*> out;
    for (Canvas* c : All())
        if (c->myTarget) out.push_back(c);
    return out;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Canvas* c : Active())
        if (c->IsRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->mySortingOrder != b->mySortingOrder) return a->mySortingOrder < b->mySortingOrder;
        return a->myEnableSerial < b->myEnableSerial;
    });
    return out;
}

void Canvas::OnEnable() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
    // A fresh serial on each enable puts a re-enabled canvas after the others of equal sorting
    // order.
    myEnableSerial = ++theEnableSerial;
    Active().push_back(this);
    Changes::Layout();
}

void Canvas::OnDisable() {
    auto& all = Active();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Changes::Layout();
}

float CanvasScaler::ScaleFor(IVec2 screen) const {
    // A reference without area gives scale 1 instead of a division by zero.
    if (myReference.x <= 0 || myReference.y <= 0) return 1;
    // The smaller ratio wins. With the 1080 x 1920 reference, a 1440 x 1920 screen gives min(1.33,
    // 1) = 1, so the root grows to 1440 x 1920 units.
    return std::min(float(screen.x) / myReference.x, float(screen.y) / myReference.y);
}

void CanvasScaler::Apply() {
    if (Canvas* c = GetObject().GetComponent<Canvas>().Get()) c->SetScaleFactor(ScaleFor(c->SurfaceSize()));
}

void CanvasGroup::SetAlpha(float alpha) { AssignVisual(myAlpha, alpha); }
void CanvasGroup::SetInteractable(bool on) { AssignVisual(myInteractable, on); }
void CanvasGroup::SetBlocksRaycasts(bool on) { myBlocksRaycasts = on; }
void CanvasGroup::SetIgnoreParentGroups(bool on) { AssignVisual(myIgnoreParents, on); }
void CanvasGroup::OnEnable() { Changes::Visual(); }
void CanvasGroup::OnDisable() { Changes::Visual(); }

namespace {
// Visits enabled groups from the object upwards until visit returns false or a group ignores its
// parents. Such a group is visited before the walk ends, so its own value still counts.
template <typename F>
void WalkGroups(const Object& object, F&& visit) {
    for (const Object* o = &object; o; o = o->Parent()) {
        for (Component* c : o->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->IsEnabled()) continue;
            if (!visit(*g)) return;
            if (g->IgnoreParentGroups()) return;
        }
        if (o->GetComponent<Canvas>() && !o->Parent()) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const Object& object) {
    float a = 1;
    WalkGroups(object, [&](CanvasGroup& g) {
        // Each alpha is clamped before it multiplies: groups at 0.5 and 2 give 0.5, not 1.
        a *= math::Clamp01(g.Alpha());
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const Object& object) {
    bool on = true;
    WalkGroups(object, [&](CanvasGroup& g) {
        on = on && g.Interactable();
        // One group that says no settles the answer, so the walk stops there.
        return on;
    });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Object& object) {
    bool on = true;
    WalkGroups(object, [&](CanvasGroup& g) {
        on = on && g.BlocksRaycasts();
        return on;
    });
    return on;
}

} // namespace ui

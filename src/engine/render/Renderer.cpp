/*
 * Keeps the list of enabled renderers and turns local boxes into world boxes. Each renderer
 * remembers its index in the list, which lets OnDisable remove it without a search.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"

#include <algorithm>

namespace gfx {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

// The slot and last drawn frame are left out: a copy joins the list only when it is enabled
// itself.
Renderer::Renderer(const Renderer& o)
    : Component(o), myMaterials(o.myMaterials), myBlock(o.myBlock), mySortingOrder(o.mySortingOrder) {}

Renderer::~Renderer() { OnDisable(); }

void Renderer::SetMaterial(MaterialPtr material) {
    if (myMaterials.empty()) myMaterials.push_back(std::move(material));
    else myMaterials[0] = std::move(material);
}

// Drawn in frame 10, it counts as visible while the index is 10 or 11; 0 means never drawn.
bool Renderer::IsVisible() const { return myLastDrawnFrame != 0 && myLastDrawnFrame + 1 >= Graphics::FrameIndex(); }

void Renderer::OnEnable() {
    if (mySlot >= 0) return;
    mySlot = int(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    if (mySlot < 0) return;
    auto& r = Registry();
    // Swap-remove keeps this cheap with thousands of renderers.
    size_t slot = size_t(mySlot);
    r[slot] = r.back();
    // The last entry writes its own slot here, so mySlot is reset only afterwards.
    r[slot]->mySlot = int(slot);
    r.pop_back();
    mySlot = -1;
}

const std::vector<Renderer*>& Renderer::Enabled() { return Registry(); }

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    Vec3 center = Vec3(m * Vec4(local.center, 1));
    Mat3 a(m);
    Vec3 e(0);
    // Absolute columns keep the box around all corners: extents (1,1,1) turned 45 degrees about z
    // become about (1.41, 1.41, 1).
    for (int i = 0; i < 3; ++i) e += glm::abs(a[i]) * local.extents[i];
    return {center, e};
}

} // namespace gfx

#pragma once
// What every drawn component shares: its materials (one per sub-mesh), a property block that overrides
// material values for this renderer only, and its bounds for culling. The draw pass finds renderers
// through the list that enabled ones join.

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"

#include <memory>
#include <vector>

namespace gfx {

namespace detail {
struct DrawInput;
class DrawPass;
} // namespace detail

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    /// The material of slot 0.
    MaterialPtr GetMaterial() const { return myMaterials.empty() ? nullptr : myMaterials[0]; }
    /// Sets slot 0 only; further slots stay.
    void SetMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& Materials() const { return myMaterials; }
    void SetMaterials(std::vector<MaterialPtr> materials) { myMaterials = std::move(materials); }

    /// Values that override the materials' for this renderer alone.
    void SetPropertyBlock(const PropertyBlock& block) { myBlock = block; }
    const PropertyBlock& GetPropertyBlock() const { return myBlock; }
    PropertyBlock& EditPropertyBlock() { return myBlock; }

    /// Orders transparent renderers that lie at the same depth, and sprites; higher draws later.
    int SortingOrder() const { return mySortingOrder; }
    void SetSortingOrder(int order) { mySortingOrder = order; }

    /// Bounds in world space, for culling.
    virtual Bounds WorldBounds() const = 0;
    /// Whether some camera drew it in the last frame.
    bool IsVisible() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled renderers, in no particular order.
    static const std::vector<Renderer*>& Enabled();

protected:
    friend class detail::DrawPass;
    /// Readies the GPU side for this frame; false draws nothing.
    virtual bool PrepareDraw(detail::DrawInput& input) = 0;
    /// Values that the renderer itself supplies under the property block (a sprite's texture).
    virtual const PropertySheet* OwnProperties() const { return nullptr; }
    /// Skinned renderers skin even when no camera sees them.
    virtual bool DrawsOffscreen() const { return false; }

private:
    std::vector<MaterialPtr> myMaterials;
    PropertyBlock myBlock;
    int mySortingOrder = 0;
    int mySlot = -1;
    uint64_t myLastDrawnFrame = 0;
};

/// A world-space box from a local one through a transform.
Bounds TransformBounds(const Bounds& local, const Mat4& toWorld);

} // namespace gfx

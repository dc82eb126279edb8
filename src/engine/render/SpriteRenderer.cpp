/*
 * Draws a sprite as a quad of four vertices that is built on demand. The setters only store values
 * and raise myDirty; PrepareDraw then rebuilds the quad, uploads it and fills in the draw input.
 * WorldBounds works from the sprite itself, so it is right before the first draw.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawPass.h"
#include "engine/render/GpuMesh.h"

namespace gfx {

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // Reads the name before the next line moves the texture away.
    s->name = texture ? texture->Name() : "";
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Rect Sprite::PixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return texture ? Rect{0, 0, float(texture->Width()), float(texture->Height())} : Rect{};
}

// The quad stays behind and myDirty starts true, so a copy builds its own mesh at its first draw.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Renderer(o), mySprite(o.mySprite), myColor(o.myColor), myFlipX(o.myFlipX), myFlipY(o.myFlipY) {}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    mySprite = std::move(sprite);
    myDirty = true;
}
void SpriteRenderer::SetColor(Color color) {
    myColor = color;
    myDirty = true;
}
void SpriteRenderer::SetFlip(bool x, bool y) {
    myFlipX = x;
    myFlipY = y;
    myDirty = true;
}

// Needs a sprite, which PrepareDraw checks. Changes made inside a shared Sprite are not noticed;
// SetSprite must be called again.
void SpriteRenderer::Rebuild() {
    if (!myQuad) myQuad = std::make_shared<Mesh>("sprite");
    Mesh& m = *myQuad;
    Rect r = mySprite->PixelRect();
    Vec2 size = r.Size() / mySprite->pixelsPerUnit;
    // Places the pivot at the object's origin. 200x100 pixels at 100 per unit with a centred pivot
    // run from (-1, -0.5) to (1, 0.5).
    Vec2 lo = -mySprite->pivot * size, hi = lo + size;
    float tw = mySprite->texture ? float(mySprite->texture->Width()) : 1.f;
    float th = mySprite->texture ? float(mySprite->texture->Height()) : 1.f;
    // Pixels to texture fractions: x 64 and width 32 in a 256 wide texture give 0.25 to 0.375.
    Vec2 uvLo(r.x / tw, r.y / th), uvHi((r.x + r.width) / tw, (r.y + r.height) / th);
    // Mirrors by swapping texture coordinates, so the corners, the winding and the bounds stay the
    // same.
    if (myFlipX) std::swap(uvLo.x, uvHi.x);
    if (myFlipY) std::swap(uvLo.y, uvHi.y);
    m.positions = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
    m.uv0 = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}};
    m.normals = std::vector<Vec3>(4, Vec3(0, 0, -1));
    m.colors = std::vector<Color>(4, myColor);
    // Both triangles run clockwise when seen from -z, which makes that side the front.
    m.indices = {0, 1, 2, 0, 2, 3};
    m.subMeshes.clear();
    m.RecalculateBounds();
    m.MarkChanged();
    // The texture goes into the renderer's own properties and not into the material, so sprites
    // can share a material and still show different pictures.
    myOwn.SetTexture("_BaseMap", mySprite->texture);
    myDirty = false;
}

Bounds SpriteRenderer::WorldBounds() const {
    if (!mySprite) return {GetObject().Position(), Vec3(0)};
    Vec2 size = mySprite->Size();
    // The middle of the quad relative to the pivot: size (2, 1) with pivot (0.5, 0) gives (0,
    // 0.5).
    Vec2 centre = (Vec2(0.5f) - mySprite->pivot) * size;
    return TransformBounds({Vec3(centre, 0), Vec3(size * 0.5f, 0.001f)}, GetObject().LocalToWorld());
}

bool SpriteRenderer::PrepareDraw(detail::DrawInput& input) {
    if (!mySprite || !mySprite->texture) return false;
    // A material set by the caller is kept; only a missing one is replaced by a default.
    if (Materials().empty() || !GetMaterial()) {
        auto shader = Shader::Find("Sprite");
        if (!shader) return false;
        SetMaterial(std::make_shared<Material>(shader, "Sprite"));
    }
    if (myDirty || !myQuad) Rebuild();
    GpuMesh& g = Upload(*myQuad);
    input.vao = g.vao;
    input.mesh = &g;
    input.objectToWorld = GetObject().LocalToWorld();
    input.flip = glm::determinant(Mat3(input.objectToWorld)) < 0;
    return true;
}

} // namespace gfx

/*
 * Turns images into quads and fans in a draw list. The setters store values and mark the change,
 * and Populate later reads them together. It fits the world rectangle, picks the sprite's texture
 * or the white texel, and writes up to three chunks from back to front: shadow, picture and edge
 * ring. The picture becomes nine slices, a cut quad, a radial fan or a plain quad, with ColorAt
 * colouring each point. RawImage takes a shorter path with one quad and its own uv rectangle.
 */
#include "engine/ui/drawing/Image.h"

#include "engine/ui/Changes.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <cmath>

namespace ui {

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<gfx::Texture> texture, IVec2 size, Vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    // At least one pixel each way, because the slicing in Populate divides by this size.
    s->textureSize = glm::max(size, IVec2(1));
    s->rect = {0, 0, float(s->textureSize.x), float(s->textureSize.y)};
    s->border = border;
    return s;
}

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == mySprite) return;
    mySprite = std::move(sprite);
    // A new sprite changes NativeSize as well as the picture, so this marks layout and not just
    // the visual.
    Changes::Layout();
}
void Image::SetKind(Kind kind) { AssignVisual(myKind, kind); }
void Image::SetFillMethod(FillMethod m) { AssignVisual(myFillMethod, m); }
void Image::SetFillAmount(float amount) { AssignVisual(myFillAmount, math::Clamp01(amount)); }
void Image::SetFillReversed(bool reversed) { AssignVisual(myFillReversed, reversed); }
void Image::SetPreserveAspect(bool on) { AssignVisual(myPreserveAspect, on); }
void Image::SetCornerRadius(float radius) { AssignVisual(myRadius, std::max(0.f, radius)); }
void Image::SetGradient(GradientDir dir, Color a, Color b) {
    myGradient = dir;
    myGradientA = a;
    myGradientB = b;
    Changes::Visual();
}
void Image::SetShadow(const ShadowStyle& shadow) {
    myShadow = shadow;
    Changes::Visual();
}
void Image::SetEdge(float width, Color color) {
    myEdgeWidth = std::max(0.f, width);
    myEdgeColor = color;
    Changes::Visual();
}
// Kept above zero because Populate divides by it.
void Image::SetPixelsPerUnitMultiplier(float m) { AssignVisual(myPpuMultiplier, std::max(1e-3f, m)); }

Vec2 Image::NativeSize() const {
    if (!mySprite) return Vec2(-1);
    return mySprite->rect.Size() / mySprite->pixelsPerUnit;
}

Color Image::ColorAt(const ::Rect& r, Vec2 p, float alpha) const {
    Color c = myColor;
    if (myGradient == GradientDir::Vertical)
        c = math::Lerp(myGradientA, myGradientB, r.height > 0 ? (p.y - r.y) / r.height : 0);
    else if (myGradient == GradientDir::Horizontal)
        c = math::Lerp(myGradientA, myGradientB, r.width > 0 ? (p.x - r.x) / r.width : 0);
    // The image's colour tints the gradient, so fading myColor fades a gradient image too.
    if (myGradient != GradientDir::None) c = c * Color(myColor.r, myColor.g, myColor.b, myColor.a);
    c.a *= alpha;
    return c;
}

::Rect Image::DrawRect(const ::Rect& world) const {
    if (!myPreserveAspect || !mySprite || mySprite->rect.height <= 0 || world.height <= 0) return world;
    float aspect = mySprite->rect.width / mySprite->rect.height;
    float w = world.width, h = world.height;
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so w becomes 100 and the result is centred
    // with 50 free on either side.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return {world.x + (world.width - w) * 0.5f, world.y + (world.height - h) * 0.5f, w, h};
}

void Image::Populate(DrawList& list, const DrawContext& context) {
    ::Rect world = DrawRect(Rect().WorldRect());
    if (world.width <= 0 || world.height <= 0) return;
    float scale = Rect().WorldScale().x;
    float alpha = context.alpha;
    TextureKey key;
    ::Rect uv;
    if (mySprite && mySprite->texture) {
        // The key holds a bare pointer, so the draw list does not keep the texture alive.
        key.external = mySprite->texture.get();
        uv = mySprite->UvRect();
    } else {
        Vec2 w = GlyphAtlas::WhiteUv();
        // With zero size, each corner samples the same white texel and the colour alone shows.
        uv = {w.x, w.y, 0, 0};
    }
    // The cap at half the shorter side keeps opposite corners from crossing; a large radius gives
    // a pill shape.
    float radius = std::min(myRadius * scale, std::min(world.width, world.height) * 0.5f);

    if (myShadow.enabled && myShadow.color.a * alpha * myColor.a > 0) {
        // The shadow draws in the white texture, under the picture, as its own chunk.
        float soft = myShadow.softness * scale;
        float spread = myShadow.spread * scale;
        Vec2 off = myShadow.offset * scale;
        ::Rect sr{world.x + off.x - spread, world.y + off.y - spread, world.width + 2 * spread,
                  world.height + 2 * spread};
        Vec2 w = GlyphAtlas::WhiteUv();
        TextureKey white;
        list.BeginGraphic(white, context.clip);
        Color sc = myShadow.color;
        sc.a *= alpha * myColor.a;
        Shape shape{sr, radius + spread, soft};
        // The quad reaches past the shape by the softness, otherwise the blurred edge would be cut
        // off.
        list.Quad(sr.Min() - Vec2(soft), sr.Max() + Vec2(soft), w, w, sc, shape);
        list.EndGraphic();
    }

    list.BeginGraphic(key, context.clip);
    // The shape covers the whole rectangle even when a quad below covers part of it, so slices and
    // partial fills are rounded just at the image's outer corners.
    Shape shape{world, radius, 0};
    auto quad = [&](Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
        // Colours come from the position in the whole rectangle, so a gradient runs on unbroken
        // from slice to slice.
        const Color cs[4] = {ColorAt(world, lo, alpha), ColorAt(world, {lo.x, hi.y}, alpha), ColorAt(world, hi, alpha),
                             ColorAt(world, {hi.x, lo.y}, alpha)};
        list.Quad(lo, hi, uvLo, uvHi, cs, shape);
    };
    Vec2 uvLo = uv.Min(), uvHi = uv.Max();

    if (myKind == Kind::Sliced && mySprite && mySprite->texture) {
        // Borders keep their size in canvas units; the middle stretches.
        Vec4 b = mySprite->border;
        // Screen pixels per sprite pixel: at scale 2 with pixelsPerUnit 1 and multiplier 1, a
        // border of 20 covers 40.
        float unit = scale / (mySprite->pixelsPerUnit * myPpuMultiplier);
        float xs[4] = {world.x, world.x + b.x * unit, world.x + world.width - b.z * unit, world.x + world.width};
        float ys[4] = {world.y, world.y + b.y * unit, world.y + world.height - b.w * unit, world.y + world.height};
        // Shrink the borders evenly when the rectangle is smaller than both borders.
        if (xs[1] > xs[2]) xs[1] = xs[2] = (xs[1] * b.z + xs[2] * b.x) / std::max(1e-3f, b.x + b.z);
        // The weights make both lines meet at height * b.y / (b.y + b.w). With borders 30 and 10
        // at unit 1 and height 20, ys[1] = 30 and ys[2] = 10 become (300 + 300) / 40 = 15.
        if (ys[1] > ys[2]) ys[1] = ys[2] = (ys[1] * b.w + ys[2] * b.y) / std::max(1e-3f, b.y + b.w);
        Vec2 ts = Vec2(mySprite->textureSize);
        // Borders are in texture pixels, so dividing by the texture size gives uvs: 16 of 64 is
        // 0.25.
        float us[4] = {uvLo.x, uvLo.x + b.x / ts.x, uvHi.x - b.z / ts.x, uvHi.x};
        float vs[4] = {uvLo.y, uvLo.y + b.y / ts.y, uvHi.y - b.w / ts.y, uvHi.y};
        // Cells without width or height are skipped; a sprite with no borders comes down to its
        // middle quad.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
    } else if (myKind == Kind::Filled && myFillMethod != FillMethod::Radial) {
        if (myFillAmount <= 0) {
            // Closing the chunk without indices makes the list drop it. The return also leaves out
            // the edge ring, while the shadow is already written.
            list.EndGraphic();
            return;
        }
        Vec2 lo = world.Min(), hi = world.Max(), tlo = uvLo, thi = uvHi;
        int axis = myFillMethod == FillMethod::Horizontal ? 0 : 1;
        float f = myFillAmount;
        if (!myFillReversed) {
            // Rectangle and uvs are cut by the same fraction, so the picture is uncovered rather
            // than squeezed: a width of 200 at 0.25 shows the first 50 pixels and the first
            // quarter of the uvs.
            hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * f;
            thi[axis] = tlo[axis] + (thi[axis] - tlo[axis]) * f;
        } else {
            // Reversed, the high end stays fixed and the low end moves.
            lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * f;
            tlo[axis] = thi[axis] - (thi[axis] - tlo[axis]) * f;
        }
        quad(lo, hi, tlo, thi);
    } else if (myKind == Kind::Filled) {
        if (myFillAmount <= 0) {
            list.EndGraphic();
            return;
        }
        // A fan from the centre, starting at the top, sweeping clockwise (or not) by the fill amount.
        Vec2 c = world.Center();
        Vec2 half = world.Size() * 0.5f;
        std::vector<Vec2> pts{c}, uvs;
        // The segment count follows the amount: a quarter takes 16, a full turn 64.
        int steps = std::max(2, int(std::ceil(64 * myFillAmount)));
        for (int i = 0; i <= steps; ++i) {
            float t = 2 * math::PI * myFillAmount * float(i) / float(steps);
            Vec2 d{(myFillReversed ? -1.f : 1.f) * std::sin(t), std::cos(t)};
            // Project onto the rectangle's edge.
            float k = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));
            // k brings the longer component to 1, which puts the point on the edge of a unit
            // square, and half stretches that to the rectangle. At 45 degrees d is (0.71, 0.71)
            // and k is 1.41, giving the corner.
            pts.push_back(c + d * k * half);
        }
        std::vector<Color> cols;
        // The centre is in pts as well, so uvs and cols end up as long as pts, as Fan needs.
        for (Vec2 p : pts) {
            Vec2 t = (p - world.Min()) / world.Size();
            uvs.push_back(uvLo + t * (uvHi - uvLo));
            cols.push_back(ColorAt(world, p, alpha));
        }
        list.Fan(pts, uvs, cols, shape);
    } else {
        quad(world.Min(), world.Max(), uvLo, uvHi);
    }
    list.EndGraphic();
    if (myEdgeWidth > 0 && myEdgeColor.a * alpha > 0) {
        // A ring: the shape's softness, negative, carries the line width.
        Vec2 w = GlyphAtlas::WhiteUv();
        Color ec = myEdgeColor;
        ec.a *= alpha;
        list.BeginGraphic(TextureKey{}, context.clip);
        // At least one pixel wide, so a thin line stays visible when scaled down. The value also
        // stays nonzero, without which a shape of radius 0 would be inactive and the quad would
        // fill the whole rectangle.
        list.Quad(world.Min(), world.Max(), w, w, ec, Shape{world, radius, -std::max(1.f, myEdgeWidth * scale)});
        list.EndGraphic();
    }
}

void RawImage::SetTexture(std::shared_ptr<gfx::Texture> texture) {
    if (texture == myTexture) return;
    myTexture = std::move(texture);
    Changes::Visual();
}
void RawImage::SetUvRect(::Rect uv) { AssignVisual(myUv, uv); }
void RawImage::SetCornerRadius(float radius) { AssignVisual(myRadius, std::max(0.f, radius)); }

void RawImage::Populate(DrawList& list, const DrawContext& context) {
    ::Rect world = Rect().WorldRect();
    if (world.width <= 0 || world.height <= 0) return;
    TextureKey key;
    Vec2 uvLo = myUv.Min(), uvHi = myUv.Max();
    // Without a texture the default key and a single white texel give a plain rectangle in the
    // image's colour.
    if (myTexture) key.external = myTexture.get();
    else uvLo = uvHi = GlyphAtlas::WhiteUv();
    float radius = std::min(myRadius * Rect().WorldScale().x, std::min(world.width, world.height) * 0.5f);
    Color c = myColor;
    c.a *= context.alpha;
    list.BeginGraphic(key, context.clip);
    list.Quad(world.Min(), world.Max(), uvLo, uvHi, c, Shape{world, radius, 0});
    list.EndGraphic();
}

} // namespace ui

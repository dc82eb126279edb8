#pragma once
// The vertices that graphics write, in screen pixels, and the batches drawn from them. Every vertex
// carries its clip rectangle and the rounded-rectangle shape it belongs to, so that neither clipping
// nor rounding breaks a batch: only a change of texture does. Graphics are grouped by overlap depth,
// so that non-overlapping graphics with the same texture share a draw call however they interleave.

#include "engine/core/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gfx {
class Texture;
}

namespace ui {

/// The texture of a batch: a page of the UI atlas (glyphs and the white pixel) or an outside texture.
struct TextureKey {
    const gfx::Texture* external = nullptr;
    int atlasPage = 0;
    bool operator==(const TextureKey&) const = default;
};

struct UiVertex {
    Vec2 position; // screen pixels
    Vec2 uv;
    uint32_t color; // RGBA8, premultiplied later by the shader
    Vec2 local;     // position relative to the shape's centre, pixels
    Vec4 shape;     // half width, half height, corner radius, edge softness; x < 0: no shape
    Vec4 clip;      // min x, min y, max x, max y in screen pixels
};

struct DrawBatch {
    TextureKey texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// A rounded-rectangle shape in screen pixels; radius 0 and softness 0 draws the plain quad. A
/// positive softness blurs the edge over that many pixels (shadows); a negative one draws only a
/// ring of that width inside the edge.
struct Shape {
    Rect rect;
    float radius = 0;
    float softness = 0;
    bool Active() const { return radius > 0 || softness != 0; }
};

class DrawList {
public:
    /// Starts the chunk of one graphic; its quads share the texture and clip.
    void BeginGraphic(TextureKey texture, Vec4 clip);
    /// A quad given by its lower left and upper right corners, uvs at those corners, and a colour
    /// at each corner (lower left, upper left, upper right, lower right).
    void Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color (&colors)[4], const Shape& shape = {});
    void Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color, const Shape& shape = {});
    /// A triangle fan around the first point (radial fills).
    void Fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, const std::vector<Color>& colors,
             const Shape& shape = {});
    void EndGraphic();

    /// Orders the chunks by overlap depth and texture and merges them into batches.
    void Finish();

    void Clear();
    const std::vector<UiVertex>& Vertices() const { return myVertices; }
    const std::vector<uint32_t>& Indices() const { return myIndices; }
    const std::vector<DrawBatch>& Batches() const { return myBatches; }
    size_t GraphicCount() const { return myChunks.size(); }

    static uint32_t Pack(Color c);

private:
    struct Chunk {
        TextureKey texture;
        Rect bounds;
        uint32_t firstIndex, indexCount;
        int depth = 0;
    };
    void Vertex(Vec2 p, Vec2 uv, Color c, const Shape& shape);
    void Grow(Vec2 p);

    std::vector<UiVertex> myVertices;
    std::vector<uint32_t> myIndices;
    std::vector<uint32_t> mySorted;
    std::vector<Chunk> myChunks;
    std::vector<DrawBatch> myBatches;
    std::unordered_map<int64_t, std::vector<uint32_t>> myGrid; // cell -> chunks, kept between lists
    Chunk myOpen{};
    Vec4 myClip{0};
    Vec2 myLo{0}, myHi{0};
    bool myHasOpen = false;
};

} // namespace ui

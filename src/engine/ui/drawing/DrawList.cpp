/*
 * Collects quads and fans as vertices and indices, one chunk per graphic, then reorders the
 * indices to need fewer draw calls. BeginGraphic opens a chunk, the shape calls fill it, and
 * EndGraphic records its index range and clipped bounds. Finish gives each chunk a depth, sorts by
 * depth and texture, and joins neighbours of one texture into batches; the vertices stay where
 * they were written. Clear must come before the next list, because after Finish the chunks still
 * hold offsets into the old index order.
 */
#include "engine/ui/drawing/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace ui {

uint32_t DrawList::Pack(Color c) {
    // Clamped, then rounded to the nearest step: 0.5 gives 127.5 and so 128.
    auto b = [](float v) { return uint32_t(std::lround(math::Clamp01(v) * 255.f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void DrawList::BeginGraphic(TextureKey texture, Vec4 clip) {
    EndGraphic();
    myOpen = Chunk{texture, {}, uint32_t(myIndices.size()), 0, 0};
    myClip = clip;
    // The bounds start inside out, so the first vertex sets both corners.
    myLo = Vec2(1e30f);
    myHi = Vec2(-1e30f);
    myHasOpen = true;
}

void DrawList::Grow(Vec2 p) {
    myLo = glm::min(myLo, p);
    myHi = glm::max(myHi, p);
}

void DrawList::Vertex(Vec2 p, Vec2 uv, Color c, const Shape& shape) {
    UiVertex v;
    v.position = p;
    v.uv = uv;
    v.color = Pack(c);
    if (shape.Active()) {
        Vec2 center = shape.rect.Center();
        v.local = p - center;
        v.shape = {shape.rect.width * 0.5f, shape.rect.height * 0.5f, shape.radius, shape.softness};
    } else {
        v.local = Vec2(0);
        v.shape = Vec4(-1, -1, 0, 0);
    }
    v.clip = myClip;
    myVertices.push_back(v);
    Grow(p);
}

void DrawList::Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color (&colors)[4], const Shape& shape) {
    // Indices count from the start of the whole vertex list, so the size before the four corners
    // go in is the quad's base.
    auto base = uint32_t(myVertices.size());
    Vertex({lo.x, lo.y}, {uvLo.x, uvLo.y}, colors[0], shape);
    Vertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, colors[1], shape);
    Vertex({hi.x, hi.y}, {uvHi.x, uvHi.y}, colors[2], shape);
    Vertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, colors[3], shape);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) myIndices.push_back(base + i);
}

void DrawList::Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color, const Shape& shape) {
    const Color c[4] = {color, color, color, color};
    Quad(lo, hi, uvLo, uvHi, c, shape);
}

void DrawList::Fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, const std::vector<Color>& colors,
                   const Shape& shape) {
    if (points.size() < 3) return;
    auto base = uint32_t(myVertices.size());
    // uvs and colors must be at least as long as points.
    for (size_t i = 0; i < points.size(); ++i) Vertex(points[i], uvs[i], colors[i], shape);
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        myIndices.push_back(base);
        myIndices.push_back(base + i);
        myIndices.push_back(base + i + 1);
    }
}

void DrawList::EndGraphic() {
    if (!myHasOpen) return;
    myHasOpen = false;
    myOpen.indexCount = uint32_t(myIndices.size()) - myOpen.firstIndex;
    if (myOpen.indexCount == 0) return;
    // What a graphic can cover is limited by its clip.
    Vec2 lo = glm::max(myLo, Vec2(myClip.x, myClip.y));
    Vec2 hi = glm::min(myHi, Vec2(myClip.z, myClip.w));
    // A graphic wholly outside its clip gets a zero size here rather than a negative one.
    myOpen.bounds = {lo.x, lo.y, std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)};
    myChunks.push_back(myOpen);
}

void DrawList::Finish() {
    EndGraphic();
    // A chunk must draw after every earlier chunk it overlaps; with the same texture it may share
    // that chunk's depth, otherwise it goes one deeper.
    auto overlaps = [](const Rect& a, const Rect& b) {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Earlier chunks are found through a grid of cells, so that a full screen costs about as much
    // as its graphics, not their square.
    constexpr float CELL = 128;
    constexpr int LO = -64, HI = 128; // cells beyond share the edge ones; overlap tests stay exact
    // Floor also rounds down below zero: 300 lies in cell 2 and -10 in cell -1.
    auto cell = [&](float v) { return std::clamp(int(std::floor(v / CELL)), LO, HI); };
    for (auto& [key, list] : myGrid) list.clear();
    // seen[j] holds the last chunk that was tested against j, so a pair sharing several cells is
    // tested once.
    std::vector<uint32_t> seen(myChunks.size(), UINT32_MAX);
    for (size_t i = 0; i < myChunks.size(); ++i) {
        Chunk& c = myChunks[i];
        int x0 = cell(c.bounds.x), x1 = cell(c.bounds.x + c.bounds.width);
        int y0 = cell(c.bounds.y), y1 = cell(c.bounds.y + c.bounds.height);
        int depth = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // y fills the upper half of the key and x the lower; the cast to uint32_t keeps a
                // negative x from spreading its sign bits into y.
                auto it = myGrid.find((int64_t(y) << 32) ^ uint32_t(x));
                if (it == myGrid.end()) continue;
                for (uint32_t j : it->second) {
                    if (seen[j] == i) continue;
                    seen[j] = uint32_t(i);
                    const Chunk& e = myChunks[j];
                    if (overlaps(c.bounds, e.bounds))
                        depth = std::max(depth, e.depth + (e.texture == c.texture ? 0 : 1));
                }
            }
        c.depth = depth;
        // The chunk enters the grid after its own search, so a search finds just earlier chunks.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) myGrid[(int64_t(y) << 32) ^ uint32_t(x)].push_back(uint32_t(i));
    }
    std::vector<size_t> order(myChunks.size());
    std::iota(order.begin(), order.end(), 0);
    auto texLess = [](const TextureKey& a, const TextureKey& b) {
        if (a.external != b.external) return std::less<const void*>()(a.external, b.external);
        return a.atlasPage < b.atlasPage;
    };
    // Say A and C share a texture and B, with another, overlaps A alone: the depths are 0, 0 and
    // 1, so A and C draw together before B. The sort must be stable, since chunks of equal depth
    // and texture may overlap and have to keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Chunk &x = myChunks[a], &y = myChunks[b];
        if (x.depth != y.depth) return x.depth < y.depth;
        return texLess(x.texture, y.texture);
    });
    mySorted.clear();
    myBatches.clear();
    for (size_t k : order) {
        const Chunk& c = myChunks[k];
        // A batch can run on into the next depth when that depth begins with the same texture.
        if (myBatches.empty() || !(myBatches.back().texture == c.texture))
            myBatches.push_back({c.texture, uint32_t(mySorted.size()), 0});
        mySorted.insert(mySorted.end(), myIndices.begin() + c.firstIndex,
                        myIndices.begin() + c.firstIndex + c.indexCount);
        myBatches.back().indexCount += c.indexCount;
    }
    myIndices.swap(mySorted);
}

void DrawList::Clear() {
    myVertices.clear();
    myIndices.clear();
    myChunks.clear();
    myBatches.clear();
    myHasOpen = false;
}

} // namespace ui

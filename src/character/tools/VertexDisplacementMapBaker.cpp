#include "character/tools/VertexDisplacementMapBaker.h"

#include "engine/core/Clock.h"
#include "engine/core/Jobs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/physics/Physics.h"
#include "foundation/utils/Utils.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <fstream>

namespace {

constexpr Color NO_DISPLACEMENT{0.5f, 0.5f, 0.5f, 1};

/// What every bake reads: the medium mesh's corners, texture coordinates and triangles, and each
/// vertex's movement to the large mesh.
struct Source {
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;
    std::vector<Vec3> delta;
    int width = 0;
};

/// The meshes and map as the bakes need them, or none (logged) when they cannot be baked: a holder or
/// mesh missing, a map that is not readable, or meshes of different vertex counts.
std::optional<Source> Read(const VertexDisplacementMapBaker& baker, std::string_view routine) {
    auto fail = [&](std::string_view why) {
        Log::Error("VertexDisplacementMapBaker", routine, "{}", why);
        return std::nullopt;
    };
    const gfx::MeshPtr medium = baker.myMediumMesh ? baker.myMediumMesh->GetMesh() : nullptr;
    const gfx::MeshPtr large = baker.myLargeMesh ? baker.myLargeMesh->GetMesh() : nullptr;
    if (!medium || !large) return fail("the medium or the large mesh is missing");
    if (!baker.myVectorDisplacementMap || !baker.myVectorDisplacementMap->IsReadable())
        return fail("the displacement map is missing or not readable");
    if (medium->positions.size() != large->positions.size())
        return fail(fmt::format("the meshes differ: {} vertices against {}", medium->positions.size(),
                                large->positions.size()));
    if (medium->uv0.size() != medium->positions.size()) return fail("the medium mesh has no texture coordinates");
    Source s;
    s.uv = medium->uv0;
    s.triangles = medium->indices;
    s.triangles.resize(s.triangles.size() / 3 * 3);
    s.delta.resize(medium->positions.size());
    for (size_t i = 0; i < s.delta.size(); ++i) s.delta[i] = large->positions[i] - medium->positions[i];
    s.width = baker.myVectorDisplacementMap->Width();
    for (uint32_t i : s.triangles)
        if (i >= s.uv.size()) return fail("a triangle names a vertex past the mesh's end");
    return s;
}

Color Encode(Vec3 d) {
    Vec3 c = Utils::Remap(d, -1, 1, 0, 1);
    return {c.x, c.y, c.z, 1};
}

/// A triangle's texture-coordinate box, padded on every side and kept inside 0..1.
struct UvBox {
    Vec2 min, max;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};
UvBox BoxOf(Vec2 a, Vec2 b, Vec2 c) {
    const float pad = VertexDisplacementMapBaker::BOUNDING_BOX_PADDING;
    return {glm::clamp(glm::min(glm::min(a, b), c) - pad, Vec2(0), Vec2(1)),
            glm::clamp(glm::max(glm::max(a, b), c) + pad, Vec2(0), Vec2(1))};
}

bool Inside(Vec3 w) { return w.x >= 0 && w.y >= 0 && w.z >= 0; }

/// The pixel under a texture point. A coordinate of exactly 1 belongs to the last row or column, not
/// to the next row or past the map's end.
size_t PixelAt(Vec2 p, int w) {
    const int x = std::clamp(int(p.x * float(w)), 0, w - 1), y = std::clamp(int(p.y * float(w)), 0, w - 1);
    return size_t(x) + size_t(y) * size_t(w);
}

/// Every pixel of the map whose lower corner lies in the triangle: `paint` gives its colour from the
/// barycentric weights.
template <typename F>
void FillTriangle(std::vector<Color>& pixels, int w, Vec2 a, Vec2 b, Vec2 c, F paint) {
    const UvBox box = BoxOf(a, b, c);
    for (size_t j = 0; j < pixels.size(); ++j) {
        const IVec2 xy = Utils::Convert1Dto2D(int(j), w);
        const Vec2 p(float(xy.x) / float(w), float(xy.y) / float(w));
        if (!box.Contains(p)) continue;
        const Vec3 weights = VertexDisplacementMapBaker::CalculateBarycentricWeights(a, b, c, p);
        if (Inside(weights)) pixels[j] = paint(weights);
    }
}

void Show(gfx::Texture& map, const std::vector<Color>& pixels) {
    map.SetPixels(pixels);
    map.Apply();
}

/// Elapsed time as a short general time span: [h:]mm:ss.fffffff, trailing zeros of the fraction dropped.
std::string Elapsed(std::chrono::steady_clock::duration d) {
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(d).count();
    const int64_t seconds = ticks / 10000000, fraction = ticks % 10000000;
    std::string out = fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction) {
        std::string f = fmt::format("{:07}", fraction);
        out += "." + f.substr(0, f.find_last_not_of('0') + 1);
    }
    return out;
}

/// The bake's file: its prefix and the local year, month, day, hour and minute, unpadded.
std::string FileName(std::string_view prefix) {
    const std::time_t now = std::chrono::system_clock::to_time_t(Clock::UtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{}_{}_{}_{}_{}_{}.png", prefix, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min);
}

/// The common tail of every bake: the map shown, written to its file, and the time logged.
void Finish(gfx::Texture& map, const std::vector<Color>& pixels, std::string_view method, std::string_view routine,
            std::string_view prefix, std::chrono::steady_clock::time_point start) {
    Show(map, pixels);
    VertexDisplacementMapBaker::SaveTextureToFile(map, FileName(prefix));
    Log::Info("VertexDisplacementMapBaker", method, "{}: finished! {}", routine,
              Elapsed(std::chrono::steady_clock::now() - start));
}

} // namespace

void VertexDisplacementMapBaker::Describe(Type<VertexDisplacementMapBaker>& type) {
    type.Streamed("myMediumMesh", &VertexDisplacementMapBaker::myMediumMesh)
        .Streamed("myLargeMesh", &VertexDisplacementMapBaker::myLargeMesh);
}

void VertexDisplacementMapBaker::Start() { StartRoutine(BakePixelPerfectMap()); }

Vec3 VertexDisplacementMapBaker::CalculateBarycentricWeights(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    const Vec2 e0 = b - a, e1 = c - a, e2 = p - a;
    const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
    const float den = d00 * d11 - d01 * d01;
    // A triangle with no area has no weights; NaN fails every "0 or more" test, so it covers nothing.
    if (den == 0) return Vec3(std::nanf(""));
    const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
    return {1 - v - w, v, w};
}

bool VertexDisplacementMapBaker::SaveTextureToFile(gfx::Texture& texture, const std::string& fileName) {
    std::string error;
    if (!io::Path::MakeFolders("Bakes", &error)) {
        Log::Error("VertexDisplacementMapBaker", "SaveTextureToFile", "cannot make the folder Bakes: {}", error);
        return false;
    }
    std::optional<std::string> png;
    if (texture.IsReadable()) {
        std::vector<uint8_t> rgba;
        rgba.reserve(size_t(texture.Width()) * size_t(texture.Height()) * 4);
        for (const Color& c : texture.GetPixels())
            for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)));
        png = io::Png::Encode(texture.Width(), texture.Height(), rgba, true, &error);
    } else {
        const gfx::Image shot = texture.ReadPixels();
        png = io::Png::Encode(shot.width, shot.height, shot.rgba, false, &error);
    }
    const std::string path = "Bakes/" + fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (png) out << *png;
    if (!png || !out.flush()) {
        Log::Error("VertexDisplacementMapBaker", "SaveTextureToFile", "cannot write {}: {}", path, error);
        return false;
    }
    return true;
}

Routine VertexDisplacementMapBaker::BakePixelPerfectMap() {
    Log::Info("VertexDisplacementMapBaker", "BakePixelPerfectMap", "BakePixelPerfectMap: start!");
    const auto start = std::chrono::steady_clock::now();
    auto source = Read(*this, "BakePixelPerfectMap");
    if (!source) co_return;
    const Source& s = *source;
    std::vector<Color> pixels(size_t(s.width) * size_t(s.width), NO_DISPLACEMENT);
    for (size_t t = 0; t < s.triangles.size(); t += 3) {
        const uint32_t i0 = s.triangles[t], i1 = s.triangles[t + 1], i2 = s.triangles[t + 2];
        FillTriangle(pixels, s.width, s.uv[i0], s.uv[i1], s.uv[i2],
                     [&](Vec3 w) { return Encode(w.x * s.delta[i0] + w.y * s.delta[i1] + w.z * s.delta[i2]); });
        Show(*myVectorDisplacementMap, pixels);
        co_await NextFrame{};
    }
    Finish(*myVectorDisplacementMap, pixels, "BakePixelPerfectMap", "BakePixelPerfectMap", "PixelPerfectMap", start);
}

Routine VertexDisplacementMapBaker::BakeTriangleMap() {
    Log::Info("VertexDisplacementMapBaker", "BakeTriangleMap", "BakeTriangleMap: start!");
    const auto start = std::chrono::steady_clock::now();
    auto source = Read(*this, "BakeTriangleMap");
    if (!source) co_return;
    const Source& s = *source;
    std::vector<Color> pixels(size_t(s.width) * size_t(s.width), NO_DISPLACEMENT);
    for (size_t t = 0; t < s.triangles.size(); t += 3) {
        const Color colour(Random::Value(), Random::Value(), Random::Value(), 1);
        FillTriangle(pixels, s.width, s.uv[s.triangles[t]], s.uv[s.triangles[t + 1]], s.uv[s.triangles[t + 2]],
                     [&](Vec3) { return colour; });
        Show(*myVectorDisplacementMap, pixels);
        // No wait names the physics step itself: one step's worth of game time has seen one run.
        co_await Seconds(phys::Physics::FIXED_STEP);
    }
    Finish(*myVectorDisplacementMap, pixels, "BakeTriangleMap", "BakeTriangleMap", "TriangleMap", start);
}

Routine VertexDisplacementMapBaker::BakeVertexPerfectMap() {
    Log::Info("VertexDisplacementMapBaker", "BakeVertexPerfectMap", "BakeVertexPerfectMap: start!");
    const auto start = std::chrono::steady_clock::now();
    auto source = Read(*this, "BakeVertexPerfectMap");
    if (!source) co_return;
    const Source& s = *source;
    std::vector<Color> pixels(size_t(s.width) * size_t(s.width), Color::Clear());
    for (size_t i = 0; i < s.uv.size(); ++i) {
        pixels[PixelAt(s.uv[i], s.width)] = Encode(s.delta[i]);
        Show(*myVectorDisplacementMap, pixels);
        co_await NextFrame{};
    }
    Finish(*myVectorDisplacementMap, pixels, "BakeVertexPerfectMap", "BakeVertexPerfectMap", "VertexPerfectMap", start);
}

void VertexDisplacementMapBaker::CalculatePixelsForUvPerfectBakeJob::Execute() {
    const UvBox box = BoxOf(vert1Uv, vert2Uv, vert3Uv);
    const int nu = int((box.max.x - box.min.x) / UV_RESOLUTION), nv = int((box.max.y - box.min.y) / UV_RESOLUTION);
    if (nu <= 0 || textureResolution <= 0 || jobPixels.size() < size_t(textureResolution) * size_t(textureResolution))
        return;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const Vec2 p(box.min.x + float(i) * UV_RESOLUTION, box.min.y + float(j) * UV_RESOLUTION);
            Color& pixel = jobPixels[PixelAt(p, textureResolution)];
            pixel = Color::Clear();
            const Vec3 w = CalculateBarycentricWeights(vert1Uv, vert2Uv, vert3Uv, p);
            if (box.Contains(p) && Inside(w)) pixel = Encode(w.x * vert1Delta + w.y * vert2Delta + w.z * vert3Delta);
        }
}

Routine VertexDisplacementMapBaker::BakeUvPerfectMapUsingJobs() {
    Log::Info("VertexDisplacementMapBaker", "BakeUvPerfectMapUsingJobs", "BakeUvPerfectMap: start!");
    const auto start = std::chrono::steady_clock::now();
    auto source = Read(*this, "BakeUvPerfectMap");
    if (!source) co_return;
    const Source& s = *source;
    const size_t area = size_t(s.width) * size_t(s.width);
    std::vector<Color> map(area, NO_DISPLACEMENT);
    // A job's own map lives from scheduling to its merge; merging each as soon as it and those before
    // it are done keeps few alive, where holding every one until all were scheduled would hold a full
    // map for every triangle. Merging in scheduling order keeps the last triangle's pixel on top.
    struct Pending {
        std::shared_ptr<CalculatePixelsForUvPerfectBakeJob> job;
        Task<> done;
    };
    std::deque<Pending> pending;
    auto merge = [&map](const CalculatePixelsForUvPerfectBakeJob& job) {
        for (size_t i = 0; i < job.jobPixels.size(); ++i)
            if (job.jobPixels[i].a > 0.5f) map[i] = job.jobPixels[i];
    };
    for (size_t t = 0; t < s.triangles.size(); t += 3) {
        const uint32_t i0 = s.triangles[t], i1 = s.triangles[t + 1], i2 = s.triangles[t + 2];
        auto job = std::make_shared<CalculatePixelsForUvPerfectBakeJob>(
            CalculatePixelsForUvPerfectBakeJob{std::vector<Color>(area, Color::Clear()), s.width, s.delta[i0],
                                               s.delta[i1], s.delta[i2], s.uv[i0], s.uv[i1], s.uv[i2]});
        pending.push_back({job, Jobs::Run([job] { job->Execute(); })});
        while (!pending.empty() && pending.front().done.IsDone()) {
            co_await std::move(pending.front().done);
            merge(*pending.front().job);
            pending.pop_front();
        }
        co_await EndOfFrame{};
    }
    while (!pending.empty()) {
        co_await std::move(pending.front().done);
        merge(*pending.front().job);
        pending.pop_front();
        co_await EndOfFrame{};
    }
    Finish(*myVectorDisplacementMap, map, "BakeUvPerfectMapUsingJobs", "BakeUvPerfectMap", "UvPerfectMap", start);
}

#pragma once
// A developer's tool: measures how far every vertex moves between a medium and a large version of one
// mesh (same vertices, same order) and bakes those movements into a vector displacement map laid over
// the medium mesh's texture coordinates, shown in a texture as it fills and written as a PNG under
// "Bakes/" in the working folder. Placed by hand on a test object; it runs the per-pixel bake when it
// starts. A displacement d is stored as ((d + 1) / 2, 1): (0.5, 0.5, 0.5, 1) means none.

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

class VertexDisplacementMapBaker : public Component {
public:
    static constexpr float BOUNDING_BOX_PADDING = 0.008f;
    static constexpr float UV_RESOLUTION = 0.001f;

    Ref<gfx::MeshRenderer> myMediumMesh;
    Ref<gfx::MeshRenderer> myLargeMesh;
    /// Receives the map: w x w pixels for a texture w wide, pixel (x, y) at x + y * w, rows from the
    /// bottom as texture coordinates run. Readable, so that the file can be written from it.
    std::shared_ptr<gfx::Texture> myVectorDisplacementMap;

    /// The work of one triangle in the job bake, run on a worker: its own map of w x w pixels where
    /// covered pixels get alpha 1.
    struct CalculatePixelsForUvPerfectBakeJob {
        std::vector<Color> jobPixels;
        int textureResolution = 0;
        Vec3 vert1Delta{0}, vert2Delta{0}, vert3Delta{0};
        Vec2 vert1Uv{0}, vert2Uv{0}, vert3Uv{0};
        void Execute();
    };

    void Start() override;

    /// Every pixel of the map tested against one triangle a frame; a pixel takes the displacement
    /// blended at its lower corner.
    Routine BakePixelPerfectMap();
    /// The texture-coordinate layout: every triangle filled with a colour of its own, one a physics step.
    Routine BakeTriangleMap();
    /// One pixel per vertex, one vertex a frame; the rest stays transparent black.
    Routine BakeVertexPerfectMap();
    /// The per-pixel bake over each triangle's box only, sampled every UV_RESOLUTION on workers, one
    /// triangle scheduled a frame and each finished job merged in order.
    Routine BakeUvPerfectMapUsingJobs();

    /// The weights (of a, of b, of c) of p in the triangle a, b, c; NaN for a triangle with no area.
    static Vec3 CalculateBarycentricWeights(Vec2 a, Vec2 b, Vec2 c, Vec2 p);
    /// Writes the texture as PNG to "Bakes/" + fileName (the folder made when missing); false, logged,
    /// when it cannot be written.
    static bool SaveTextureToFile(gfx::Texture& texture, const std::string& fileName);

    static void Describe(Type<VertexDisplacementMapBaker>& type);
};

#pragma once
// The set forge's geometry: boxes, turned (lathed) shapes, swept mouldings, arched wall panels and
// hanging cloth, each answered as a mesh in its own space with clockwise front faces. Texture
// coordinates are in metres unless said otherwise, so that painted pictures repeat at a fixed size.

#include "Stage.h"

namespace setforge {

using Path2 = std::vector<vec2>;

/// Moves and turns a mesh (the normals with it).
Mesh Transformed(const Mesh& m, const mat4& t);
void Append(Mesh& to, const Mesh& m);

/// An axis-aligned box from its size, centred on `centre`; `inward` turns the faces to the inside.
Mesh Box(vec3 centre, vec3 size, bool inward = false);
/// A quad facing -Z (toward the default camera) spanning x0..x1, y0..y1 at depth z; uv 0..1 with v up.
Mesh Card(float x0, float x1, float y0, float y1, float z);
/// A floor-like quad facing +Y at height y; uv in metres times `uvScale`.
Mesh Floor(float x0, float x1, float z0, float z1, float y, float uvScale = 1);
/// Revolves a profile of (radius, height) points about +Y with `sides` segments.
Mesh Lathe(const Path2& profile, int sides);
/// A cylinder between two points.
Mesh Rod(vec3 a, vec3 b, float radius, int sides = 8);
/// Sweeps a closed profile of (out, depth) offsets along a 2D path in the XY plane at depth z;
/// "out" follows the path's left normal. `closed` joins the path's ends.
Mesh Sweep(const Path2& path, const Path2& profile, float z, bool closed = false);
/// The outline of a round-headed arch: up the right jamb, over the semicircle, down the left.
Path2 ArchPath(float cx, float sill, float spring, float halfWidth, int segments);
/// A wall facing -Z at depth z spanning x0..x1, 0..height, with round-headed openings (centre x,
/// sill, spring height, half width), plus the reveals `depth` deep behind it. UV in metres.
struct Opening {
    float cx, sill, spring, halfWidth;
};
Mesh ArchedWall(float x0, float x1, float height, float z, float depth, const std::vector<Opening>& openings);
/// A garment hanging from a rail: elliptical rings (height below the hanger, half width, half
/// depth), with the flare of a skirt or coat; uv.x round, uv.y down in metres.
Mesh Garment(const std::vector<vec3>& rings, int sides);
/// A gathered curtain hanging at depth z from x0 to x1, `folds` deep waves, from top down to bottom.
Mesh Curtain(float x0, float x1, float top, float bottom, float z, int folds, float depth);
/// A bell-shaped lamp shade of radius r and height h, open below and drawn from both sides.
Mesh BellShade(float r, float h);
/// A rough rock: a turned blob with its rings pushed in and out by `seed`.
Mesh Rock(float r, float h, int seed);
/// An ellipsoid with the given radii about `centre` (bushes, crowns, cushions).
Mesh Blob(vec3 centre, vec3 radii, int sides = 8);

/// Placement at p turned by `yaw` degrees (a positive yaw turns +Z toward +X).
mat4 At(vec3 p, float yaw = 0);
/// The mesh with its texture coordinates scaled by (su, sv) and moved by (ou, ov).
Mesh Uv(Mesh m, float su, float sv, float ou = 0, float ov = 0);

} // namespace setforge

#pragma once
// The forge's shared geometry: smooth section tables, grid lofting and the mesh piece that every
// generator fills. Everything is built in the engine's space: metres, left-handed, +Y up, +Z forward,
// +X to the character's right. Conversion to glTF happens only in GltfOut.

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forge {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float PI = 3.14159265358979f;
constexpr float DEG = PI / 180.0f;

inline float Smooth(float a, float b, float x) {
    float t = glm::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
inline float Gauss(float x, float s) { return std::exp(-x * x / (s * s)); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Sign(float x) { return x < 0 ? -1.0f : 1.0f; }
/// A repeatable pseudo-random number in 0..1 for integer i (the forge must be deterministic).
inline float Hash(int i) {
    float s = std::sin(float(i) * 12.9898f + 4.1f) * 43758.5453f;
    return s - std::floor(s);
}
inline vec3 Hex(unsigned h) { return vec3(float(h >> 16), float(h >> 8 & 255), float(h & 255)) / 255.0f; }

/// Rows of numbers keyed by their first column, read with a monotone cubic so that sections never
/// overshoot between rows.
class Table {
public:
    Table(std::initializer_list<std::vector<float>> rows) : myRows(rows) {}
    float operator()(int column, float key) const;

private:
    std::vector<std::vector<float>> myRows;
};

/// A point along a Catmull-Rom spline through p at t in 0..1.
vec3 Spline(const std::vector<vec3>& p, float t);

/// Which bones a vertex follows: the generator tags each vertex with a region and a parameter along
/// it, and Skin turns the tag into weights, so garments lofted over the body deform as the body does.
enum class Region : uint8_t { Torso, Leg, Arm, Hand, Finger, Head, Jaw, Eye, Foot, Rigid, Hair };

struct Tag {
    Region region = Region::Torso;
    int side = 1;   // +1 right (+x), -1 left
    float t = 0;    // the region's parameter (height, distance along a limb)
    int finger = 0; // 0 thumb .. 4 little finger
    // Around the mouth's opening (heads): +k holds a point to the skull by k, -k carries it with the jaw
    // by k, so that the lips part cleanly; 0 leaves the head's share to its height.
    float lip = 0;
};

struct Vertex {
    vec3 p{0};
    vec3 n{0}; // shading normal, blended toward a proxy by `nb`
    vec2 uv{0};
    float nb = 0;  // how much the proxy normal replaces the geometric one
    float ink = 1; // outline width here (0 draws none: cards in front of the face)
    Tag tag;
};

struct Weights {
    std::array<uint16_t, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

struct Shape {
    std::string name;
    std::vector<vec3> dp, dn;
};

/// One mesh as the forge writes it: a vertex list, sub-meshes of triangles, skin weights and shapes.
struct Piece {
    std::string name;
    std::vector<Vertex> v;
    std::vector<std::vector<uint32_t>> sub{{}};
    std::vector<std::string> materials{"Main"};
    std::vector<Weights> skin;
    std::vector<Shape> shapes;
    bool rigid = false; // glasses: no skin, parented to a bone
    std::string parentBone;
    /// Hair carries its own small skeleton (root, then spring chains) instead of the shared rig;
    /// empty means the adult rig. Each entry: name, parent index, local position, local rotation
    /// (x, y, z, w), and the JSON text of the node's extras ("" for none).
    struct OwnBone {
        std::string name;
        int parent;
        vec3 position;
        vec4 rotation;
        mat4 world;
        std::string extras;
    };
    std::vector<OwnBone> ownBones;

    /// Adds a (nu+1) x (nv+1) grid of vertices from f and its quads to sub-mesh `s`; `skip` drops
    /// quads by grid position only, so that every build of a generator has the same triangles.
    /// `orient` 0 turns the faces away from the grid's centre (tubes, shells); +1 keeps the order,
    /// -1 flips it (open cards).
    void Grid(int nu, int nv, const std::function<Vertex(int, int)>& f,
              const std::function<bool(int, int)>& skip = nullptr, int orient = 0, int s = 0);
    /// Geometric normals (angle-weighted, welded by position), then the proxy blend per vertex.
    void FinishNormals();
    size_t Triangles() const;
};

} // namespace forge

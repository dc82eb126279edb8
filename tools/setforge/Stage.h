#pragma once
// A set as the set forge builds it before writing: named objects in a tree, each with its own mesh
// pieces (one per material), the materials and the painted pictures they name, the lights, and the
// set's dressing (marks, variants, scenery tags, the eight lightings). Built in the engine's space:
// metres, left-handed, +Y up, +Z away from the default camera, +X right.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace setforge {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float PI = 3.14159265358979f;
constexpr float DEG = PI / 180.0f;

inline vec3 Hex(unsigned h) { return vec3(float(h >> 16), float(h >> 8 & 255), float(h & 255)) / 255.0f; }
/// A repeatable pseudo-random number in 0..1 for integer i (the forge must be deterministic).
inline float Hash(int i) {
    float s = std::sin(float(i) * 12.9898f + 4.1f) * 43758.5453f;
    return s - std::floor(s);
}

/// How a material is lit: cel-lit surfaces, unlit paintings (sky, cards, lamp glows), and street
/// windows that follow the window switch of the lighting.
enum class Shading { Lit, Unlit, Window };

struct Material {
    std::string name;
    std::string texture; // picture file beside the model, or empty
    vec4 colour{1};
    Shading shading = Shading::Lit;
    bool outline = true; // drawn again as an inverted hull
    bool blend = false;  // alpha-blended (cards, glows)
};

struct Mesh {
    std::vector<vec3> pos, nrm;
    std::vector<vec2> uv;
    std::vector<uint32_t> idx; // clockwise front faces, as the engine draws them
    size_t Triangles() const { return idx.size() / 3; }
};

struct Light {
    enum Kind { Directional, Point } kind = Point;
    vec3 colour{1};
    float intensity = 1;
    float range = 0;
};

struct Node {
    std::string name;
    int parent = -1;
    vec3 position{0};
    vec3 euler{0}; // degrees, applied as yaw (y), then pitch (x), then roll (z)
    vec3 scale{1};
    bool active = true;
    std::map<int, Mesh> pieces; // material index -> geometry in the node's space
    int light = -1;
};

/// The lighting of one time of day, field for field as the set's lighting component keeps it.
struct LightSettings {
    vec3 lightRotation{50, -30, 0};
    vec3 lightColor{1};
    float lightIntensity = 1;
    vec3 ambientColor{.3f};
    float contrast = 1, desaturate = 0;
    vec3 environmentShadowA{.3f}, environmentShadowB{.5f};
    std::vector<float> additionalLightIntensity;
    vec3 environmentPointLightInner{1}, environmentPointLightOuter{.5f};
    vec3 characterLightA{1}, characterLightB{1}, characterShadowA{.5f}, characterShadowB{.6f};
    vec3 windowColorOff{.1f}, windowColorOn{1, .8f, .4f};
    bool isWindowOn = false, isWindowRandom = false;
    float windowRandomSeed = 0;
};

constexpr std::array<const char*, 8> TIMES = {"Dawn", "Sunrise", "Noon",     "Sunset",
                                              "Dusk", "Night",   "Romantic", "Horror"};
/// Which sky child and which background card each time of day shows (the lighting component's table).
constexpr std::array<int, 8> SKY_OF_TIME = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int, 8> CARD_OF_TIME = {2, 0, 0, 1, 2, 3, 1, 3};

struct Variant {
    std::string object; // the node carrying the variant component
    std::string name;
    std::vector<std::pair<std::string, std::string>> states; // state name, shown node
};

struct Scenery {
    std::string object, id;
    std::vector<std::string> tags;
};

/// A painted picture: file name and RGBA8 pixels, top row first.
struct Picture {
    std::string file;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

class Stage {
public:
    std::string name;
    std::vector<Node> nodes;
    std::vector<Material> materials;
    std::vector<Light> lights;
    std::vector<Picture> pictures;

    std::string environmentLight;
    std::vector<std::string> additionalLights, skies, cards, marks;
    std::string skyHolder, cardHolder;
    std::vector<Variant> variants;
    std::vector<Scenery> scenery;
    std::array<LightSettings, 8> lighting;

    int Add(const std::string& nodeName, int parent, vec3 position = vec3(0), vec3 euler = vec3(0));
    int Find(const std::string& nodeName) const;
    int Mat(const std::string& materialName) const;
    /// A cel-lit material of colour `hex` (times the picture `texture`, when given).
    void Lit(const std::string& materialName, unsigned hex, const std::string& texture = "", bool outline = true);
    /// An unlit painting or glow; `blend` for pictures with alpha.
    void Unlit(const std::string& materialName, unsigned hex, const std::string& texture = "", bool blend = false);
    /// The eight skies' materials ("Sky0".."Sky7") and the four cards' (`card` 0..3, with alpha), each
    /// on its own picture named after it.
    void BackdropMaterials(const std::string& card);
    /// A point light named `lightName` under the holder `lights`, counted among the additional lights.
    void AddPointLight(const std::string& lightName, int lights, vec3 at, vec3 colour, float intensity, float range);
    /// Appends `m` to the node's piece of that material.
    void Put(int node, const std::string& material, const Mesh& m);
    /// The sky holder with one sky per time of day ("Sky0".."Sky7" on `sky`) and the card holder with
    /// four background cards (`cardMaterial` 0..3 on `card`); noon's sky and the twilight card start shown.
    /// Names the set and makes its root with the environment light under it; answers the root.
    int Begin(const std::string& setName);
    /// A character mark: where it stands and its yaw from +Z (180 faces the camera).
    struct Mark {
        const char* name;
        vec3 at;
        float yaw;
    };
    /// The "CharacterMarks" holder with the marks under it.
    void AddMarks(int root, const std::vector<Mark>& list);
    void AddBackdrop(int root, const Mesh& sky, const std::string& cardMaterial, const Mesh& card);
    mat4 Local(int node) const;
    mat4 World(int node) const;
    /// Active in the hierarchy (every ancestor active too).
    bool Shown(int node) const;
    size_t Triangles() const;
};

} // namespace setforge

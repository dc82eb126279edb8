/*
 * Assembles a set as flat lists in which nodes refer to parents, lights and materials by index,
 * while the dressing refers to nodes by name. Begin makes the root the other nodes hang from;
 * materials must be registered before Put can find them, and BackdropMaterials before AddBackdrop.
 * Local, World and Shown then derive placement and visibility by walking the parent indices.
 */
#include "Stage.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace setforge {

// Names are unique across the whole stage, not just among siblings, because lookup goes by name
// alone. Keep the answered index, not a reference to the node: a later Add may move the list's
// storage.
int Stage::Add(const std::string& n, int parent, vec3 position, vec3 euler) {
    if (Find(n) >= 0) throw std::logic_error("two objects named " + n);
    Node node;
    node.name = n;
    node.parent = parent;
    node.position = position;
    node.euler = euler;
    nodes.push_back(std::move(node));
    return int(nodes.size()) - 1;
}

int Stage::Find(const std::string& n) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == n) return int(i);
    return -1;
}

// Unlike Find this throws on a miss, so a misspelt material stops the build instead of yielding -1
// as an index.
int Stage::Mat(const std::string& n) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == n) return int(i);
    throw std::logic_error("no material " + n);
}

int Stage::Begin(const std::string& setName) {
    name = setName;
    int root = Add(name, -1);
    int env = Add("EnvironmentLight", root);
    lights.push_back({Light::Directional, vec3(1), 1, 0});
    nodes[size_t(env)].light = int(lights.size()) - 1;
    environmentLight = "EnvironmentLight";
    return root;
}

void Stage::AddMarks(int root, const std::vector<Mark>& list) {
    int holder = Add("CharacterMarks", root);
    for (const Mark& m : list) {
        Add(m.name, holder, m.at, {0, m.yaw, 0});
        marks.push_back(m.name);
    }
}

// cardMaterial must be the name given to BackdropMaterials, or Put throws. Sky_Dawn wears "Sky0",
// Sky_Sunrise "Sky1" and so on in the order of TIMES.
void Stage::AddBackdrop(int root, const Mesh& sky, const std::string& cardMaterial, const Mesh& card) {
    int skyHolderNode = Add("Skybox", root);
    skyHolder = "Skybox";
    for (size_t i = 0; i < TIMES.size(); ++i) {
        std::string n = std::string("Sky_") + TIMES[i];
        int c = Add(n, skyHolderNode);
        nodes[size_t(c)].active = i == 0;
        Put(c, "Sky" + std::to_string(i), sky);
        skies.push_back(n);
    }
    int cardHolderNode = Add("BackgroundCards", root);
    cardHolder = "BackgroundCards";
    // CARD_OF_TIME indexes this order: Noon holds 0 and so means Card_Day.
    static const char* CARDS[] = {"Card_Day", "Card_LowSun", "Card_Twilight", "Card_Night"};
    for (int i = 0; i < 4; ++i) {
        int c = Add(CARDS[i], cardHolderNode);
        // Card 2 starts active beside sky 0, the pair the two tables give for Dawn.
        nodes[size_t(c)].active = i == 2;
        Put(c, cardMaterial + std::to_string(i), card);
        cards.push_back(CARDS[i]);
    }
}

void Stage::Lit(const std::string& n, unsigned hex, const std::string& texture, bool outline) {
    materials.push_back({n, texture, vec4(Hex(hex), 1), Shading::Lit, outline, false});
}

void Stage::Unlit(const std::string& n, unsigned hex, const std::string& texture, bool blend) {
    materials.push_back({n, texture, vec4(Hex(hex), 1), Shading::Unlit, false, blend});
}

void Stage::BackdropMaterials(const std::string& card) {
    for (int i = 0; i < 8; ++i) Unlit("Sky" + std::to_string(i), 0xFFFFFF, "Sky" + std::to_string(i) + ".png");
    for (int i = 0; i < 4; ++i) Unlit(card + std::to_string(i), 0xFFFFFF, card + std::to_string(i) + ".png", true);
}

void Stage::AddPointLight(const std::string& n, int holder, vec3 at, vec3 colour, float intensity, float range) {
    int l = Add(n, holder, at);
    lights.push_back({Light::Point, colour, intensity, range});
    nodes[size_t(l)].light = int(lights.size()) - 1;
    additionalLights.push_back(n);
}

void Stage::Put(int node, const std::string& material, const Mesh& m) {
    // The first use of a material creates an empty piece; later ones append to it, so a node holds
    // one mesh per material however many shapes it is built from.
    Mesh& to = nodes[size_t(node)].pieces[Mat(material)];
    auto base = uint32_t(to.pos.size());
    to.pos.insert(to.pos.end(), m.pos.begin(), m.pos.end());
    to.nrm.insert(to.nrm.end(), m.nrm.begin(), m.nrm.end());
    to.uv.insert(to.uv.end(), m.uv.begin(), m.uv.end());
    for (uint32_t i : m.idx) to.idx.push_back(base + i);
}

// A point is scaled first, then rolled, pitched, yawed and finally moved, as the matrices apply
// from right to left.
mat4 Stage::Local(int i) const {
    const Node& n = nodes[size_t(i)];
    mat4 t = glm::translate(mat4(1), n.position);
    // A positive yaw turns +Z toward +X.
    t = glm::rotate(t, n.euler.y * DEG, vec3(0, 1, 0));
    t = glm::rotate(t, n.euler.x * DEG, vec3(1, 0, 0));
    t = glm::rotate(t, n.euler.z * DEG, vec3(0, 0, 1));
    return glm::scale(t, n.scale);
}

mat4 Stage::World(int i) const {
    mat4 t = Local(i);
    // Each parent multiplies from the left, so it acts after everything below it.
    for (int p = nodes[size_t(i)].parent; p >= 0; p = nodes[size_t(p)].parent) t = Local(p) * t;
    return t;
}

bool Stage::Shown(int i) const {
    for (; i >= 0; i = nodes[size_t(i)].parent)
        if (!nodes[size_t(i)].active) return false;
    return true;
}

// Counts hidden nodes too, including the skies and cards that are not active.
size_t Stage::Triangles() const {
    size_t t = 0;
    for (const auto& n : nodes)
        for (const auto& [m, p] : n.pieces) t += p.Triangles();
    return t;
}

} // namespace setforge

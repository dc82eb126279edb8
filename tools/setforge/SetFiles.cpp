/*
 * Turns a finished Stage into files on disk: PNG pictures, a binary glTF model and a JSON
 * description. WriteSet and WriteProp are the entry points; both create the folder, then pass the
 * bytes of each file to WriteIfChanged. Glb converts the left-handed stage to right-handed glTF
 * and keeps the stage's own numbering for materials, lights and nodes. The JSON refers to objects
 * by their path below the root, which PathOf builds, and adds what the model cannot carry to the
 * game. Model and JSON name pictures by file name, so the files belong together in one folder.
 */
#include "SetFiles.h"

#include <cairo.h>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace setforge {

namespace {

using json = nlohmann::ordered_json;

// Compares the whole old file with the new bytes and leaves it untouched when they are equal, so
// its time stamp changes only when its content does. Throws when the new bytes cannot be written.
void WriteIfChanged(const fs::path& file, const std::string& bytes) {
    {
        // The inner block closes this stream before the rename below, which on Windows could fail
        // while the file is still open.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    // The bytes go to a neighbouring ".part" file and take the final name by a rename, so the old
    // file stays whole until the new one is written.
    fs::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

// Cairo hands over the PNG in several chunks, in order; closure is the string that gathers them.
cairo_status_t ToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Converts straight RGBA into cairo's format, 32-bit ARGB words with premultiplied colour, and
// lets cairo encode it. The PNG writer divides the alpha out again, so the file holds straight
// colour, with small rounding losses where alpha is low.
std::string PngBytes(const Picture& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
    uint8_t* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // The picture's rows are packed with four bytes a pixel, whereas cairo's rows are
            // stride bytes apart, which may be more than w * 4.
            const uint8_t* c = &p.rgba[size_t((y * p.w + x) * 4)];
            unsigned a = c[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. At alpha 255 the value is unchanged, and at alpha 0 the colour is lost.
            auto pre = [&](unsigned v) { return (v * a + 127) / 255; };
            uint32_t v = a << 24 | pre(c[0]) << 16 | pre(c[1]) << 8 | pre(c[2]);
            // The word is copied in the machine's own byte order, which is how cairo defines this
            // format.
            std::memcpy(d + ptrdiff_t(y) * stride + ptrdiff_t(x) * 4, &v, 4);
        }
    // Cairo must be told that its pixels were changed directly, or it may work from stale data.
    cairo_surface_mark_dirty(s);
    std::string out;
    cairo_surface_write_to_png_stream(s, ToString, &out);
    cairo_surface_destroy(s);
    return out;
}

// Colours are written as four numbers, with alpha 1 unless the caller gives one.
json Colour(vec3 c, float a = 1) { return json::array({c.r, c.g, c.b, a}); }
json Vector(vec3 v) { return json::array({v.x, v.y, v.z}); }

// The JSON type keeps keys in the order they are added, so equal settings give equal text and
// WriteIfChanged can skip the file.
json Settings(const LightSettings& l) {
    json j;
    j["lightRotation"] = Vector(l.lightRotation);
    j["lightColor"] = Colour(l.lightColor);
    j["lightIntensity"] = l.lightIntensity;
    j["ambientColor"] = Colour(l.ambientColor);
    j["contrast"] = l.contrast;
    j["desaturate"] = l.desaturate;
    j["environmentShadowA"] = Colour(l.environmentShadowA);
    j["environmentShadowB"] = Colour(l.environmentShadowB);
    j["additionalLightIntensity"] = l.additionalLightIntensity;
    j["environmentPointLightInner"] = Colour(l.environmentPointLightInner);
    j["environmentPointLightOuter"] = Colour(l.environmentPointLightOuter);
    j["characterLightA"] = Colour(l.characterLightA);
    j["characterLightB"] = Colour(l.characterLightB);
    j["characterShadowA"] = Colour(l.characterShadowA);
    j["characterShadowB"] = Colour(l.characterShadowB);
    j["windowColorOff"] = Colour(l.windowColorOff);
    j["windowColorOn"] = Colour(l.windowColorOn);
    j["isWindowOn"] = l.isWindowOn;
    j["isWindowRandom"] = l.isWindowRandom;
    j["windowRandomSeed"] = l.windowRandomSeed;
    return j;
}

// Appends one array to the model's single buffer, describes it with a new view and accessor, and
// returns the accessor's index for a primitive to use. Set bounds only for vec3 data, since the
// loop below reads a whole vec3 from each element.
template <class T>
int AddAccessor(tinygltf::Model& m, const std::vector<T>& data, int type, int component, int target, bool bounds) {
    // Buffer 0 must already exist; Glb creates it before any mesh. glTF wants accessors aligned to
    // their component size, four bytes for the floats and 32-bit indices stored here.
    auto& buf = m.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = data.size() * sizeof(T);
    v.target = target;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    buf.insert(buf.end(), bytes, bytes + v.byteLength);
    m.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = int(m.bufferViews.size()) - 1;
    a.componentType = component;
    a.count = data.size();
    a.type = type;
    if (bounds) {
        // Only positions need bounds; they are vec3.
        vec3 lo(1e30f), hi(-1e30f);
        // The copy through memcpy lets this body compile for vec2 and integer elements too, though
        // it runs only for positions. glTF requires the minimum and maximum of those.
        for (const auto& p : data) {
            vec3 q;
            std::memcpy(&q, &p, sizeof(vec3));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        a.minValues = {lo.x, lo.y, lo.z};
        a.maxValues = {hi.x, hi.y, hi.z};
    }
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
}

// Builds the model in memory and returns it as GLB bytes. Materials, lights and nodes are pushed
// in stage order without skipping any, so a piece's material, a node's light and a node's parent
// serve directly as glTF indices.
std::string Glb(const Stage& s) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "setforge";
    m.buffers.resize(1);
    // Maps a picture's file name to its texture index, so materials that share a picture share one
    // image and one texture.
    std::map<std::string, int> images;
    for (const auto& mat : s.materials) {
        tinygltf::Material g;
        g.name = mat.name;
        g.pbrMetallicRoughness.baseColorFactor = {mat.colour.r, mat.colour.g, mat.colour.b, mat.colour.a};
        g.pbrMetallicRoughness.metallicFactor = 0;
        g.pbrMetallicRoughness.roughnessFactor = 1;
        // Back faces are not drawn, so the order of each triangle's corners matters; see the swap
        // further down.
        g.doubleSided = false;
        if (mat.blend) g.alphaMode = "BLEND";
        // Window materials count as unlit here too; only the JSON tells them apart.
        if (mat.shading != Shading::Lit)
            g.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object{});
        if (!mat.texture.empty()) {
            if (!images.count(mat.texture)) {
                tinygltf::Image im;
                im.uri = mat.texture;
                m.images.push_back(im);
                tinygltf::Texture t;
                t.source = int(m.images.size()) - 1;
                m.textures.push_back(t);
                images[mat.texture] = int(m.textures.size()) - 1;
            }
            g.pbrMetallicRoughness.baseColorTexture.index = images[mat.texture];
        }
        m.materials.push_back(g);
    }
    m.extensionsUsed.push_back("KHR_materials_unlit");
    for (const auto& l : s.lights) {
        tinygltf::Light g;
        g.type = l.kind == Light::Directional ? "directional" : "point";
        g.color = {l.colour.r, l.colour.g, l.colour.b};
        g.intensity = l.intensity;
        g.range = l.range;
        m.lights.push_back(g);
    }
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Node& n = s.nodes[i];
        tinygltf::Node g;
        g.name = n.name;
        // glTF is right-handed: mirror x; a rotation (x, y, z, w) becomes (x, -y, -z, w).
        g.translation = {-n.position.x, n.position.y, n.position.z};
        // Dividing the scale out of the local matrix leaves a pure rotation, the only kind
        // quat_cast can read. No component of the scale may be zero.
        glm::quat q = glm::quat_cast(glm::mat3(glm::scale(s.Local(int(i)), 1.0f / n.scale)));
        // A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), the
        // opposite turn, as a mirror in x demands.
        g.rotation = {q.x, -q.y, -q.z, q.w};
        if (n.scale != vec3(1)) g.scale = {n.scale.x, n.scale.y, n.scale.z};
        if (!n.active) g.extras = tinygltf::Value(tinygltf::Value::Object{{"active", tinygltf::Value(false)}});
        if (n.light >= 0)
            g.extensions["KHR_lights_punctual"] =
                tinygltf::Value(tinygltf::Value::Object{{"light", tinygltf::Value(n.light)}});
        if (!n.pieces.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = n.name;
            for (const auto& [mat, piece] : n.pieces) {
                std::vector<vec3> pos, nrm;
                std::vector<vec2> uv;
                // Vertices get the same mirror as the node positions; if only one of the two were
                // mirrored, the parts would no longer fit together.
                for (vec3 p : piece.pos) pos.push_back({-p.x, p.y, p.z});
                for (vec3 p : piece.nrm) nrm.push_back({-p.x, p.y, p.z});
                // The stage counts v upward from the bottom of the picture and glTF downward from
                // the top, so 0.25 becomes 0.75.
                for (vec2 t : piece.uv) uv.push_back({t.x, 1 - t.y});
                std::vector<uint32_t> idx = piece.idx;
                // Mirroring turns triangles inside out. Changing (0, 1, 2) to (0, 2, 1) makes them
                // face outward again.
                for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
                tinygltf::Primitive p;
                p.mode = TINYGLTF_MODE_TRIANGLES;
                p.material = mat;
                p.attributes["POSITION"] = AddAccessor(m, pos, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                       TINYGLTF_TARGET_ARRAY_BUFFER, true);
                p.attributes["NORMAL"] = AddAccessor(m, nrm, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                     TINYGLTF_TARGET_ARRAY_BUFFER, false);
                p.attributes["TEXCOORD_0"] = AddAccessor(m, uv, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                         TINYGLTF_TARGET_ARRAY_BUFFER, false);
                p.indices = AddAccessor(m, idx, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                        TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, false);
                mesh.primitives.push_back(p);
            }
            m.meshes.push_back(mesh);
            g.mesh = int(m.meshes.size()) - 1;
        }
        m.nodes.push_back(g);
    }
    // Children are linked in a second pass, when every node exists, so a parent need not come
    // before its children in the stage.
    for (size_t i = 0; i < s.nodes.size(); ++i)
        if (s.nodes[i].parent >= 0) m.nodes[size_t(s.nodes[i].parent)].children.push_back(int(i));
    tinygltf::Scene scene;
    scene.name = s.name;
    for (size_t i = 0; i < s.nodes.size(); ++i)
        if (s.nodes[i].parent < 0) scene.nodes.push_back(int(i));
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    tinygltf::TinyGLTF io;
    std::ostringstream out;
    // The last two arguments ask for compact JSON and the binary container.
    if (!io.WriteGltfSceneToStream(&m, out, false, true)) throw std::runtime_error("cannot encode " + s.name);
    return out.str();
}

} // namespace

// Climbs from the node to the root, putting each name in front, and leaves out the root's own
// name. A "Lamp" in "Fittings" under the root gives "Fittings/Lamp"; the root itself gives an
// empty path.
std::string PathOf(const Stage& s, int node) {
    std::string p;
    for (int i = node; i >= 0 && s.nodes[size_t(i)].parent >= 0; i = s.nodes[size_t(i)].parent)
        p = s.nodes[size_t(i)].name + (p.empty() ? "" : "/" + p);
    return p;
}

std::string DescribeSet(const Stage& s) {
    // Turns an object's name into its path and throws when the stage has no such object, so a
    // misspelt name stops the export instead of reaching the JSON.
    auto P = [&](const std::string& n) {
        int i = s.Find(n);
        if (i < 0) throw std::logic_error("no object " + n);
        return PathOf(s, i);
    };
    json j;
    j["Template"] = "Set";
    j["Name"] = s.name;
    j["Model"] = s.name + ".glb";
    j["Triangles"] = s.Triangles();
    j["Root"] = {{"Object", s.name}, {"Components", {"Set", "SetLighting"}}};
    json set;
    json variants = json::array(), marks = json::array();
    for (const auto& v : s.variants) variants.push_back(P(v.object));
    for (const auto& m : s.marks) marks.push_back(P(m));
    set["mySetVariants"] = variants;
    set["myCharacterMarks"] = marks;
    j["Set"] = set;
    json lighting;
    lighting["myEnvironmentLight"] = P(s.environmentLight);
    json extra = json::array();
    for (const auto& a : s.additionalLights) extra.push_back(P(a));
    lighting["myAdditionalLights"] = extra;
    lighting["mySkybox"] = P(s.skyHolder);
    lighting["myBackgroundCard"] = P(s.cardHolder);
    // TIMES and s.lighting share one index, so the eight settings must be stored in the order of
    // TIMES.
    for (size_t t = 0; t < 8; ++t) lighting[std::string("my") + TIMES[t] + "Settings"] = Settings(s.lighting[t]);
    j["SetLighting"] = lighting;
    json times = json::array();
    // The two tables choose a sky and a card for each time by index, which lets several times
    // share one. Their values must lie within s.skies and s.cards.
    for (size_t t = 0; t < 8; ++t) {
        times.push_back({{"TimeOfDay", TIMES[t]},
                         {"Sky", P(s.skies[size_t(SKY_OF_TIME[t])])},
                         {"Card", P(s.cards[size_t(CARD_OF_TIME[t])])}});
    }
    j["TimesOfDay"] = times;
    json vs = json::array();
    for (const auto& v : s.variants) {
        json states = json::array();
        // Each state of a variant points to the object that stands for it, again by path.
        for (const auto& [state, asset] : v.states) states.push_back({{"state", state}, {"asset", P(asset)}});
        vs.push_back({{"Object", P(v.object)}, {"myVariantName", v.name}, {"myVariantStates", states}});
    }
    j["Variants"] = vs;
    json sc = json::array();
    for (const auto& x : s.scenery) sc.push_back({{"Object", P(x.object)}, {"myId", x.id}, {"myTags", x.tags}});
    j["Scenery"] = sc;
    json mats = json::array();
    // Materials below writes the same fields for props, so a field added here belongs there as
    // well.
    for (const auto& m : s.materials) {
        json mj = {{"Name", m.name}, {"Shader", "Shader_Environment"}, {"_Color", Colour(vec3(m.colour), m.colour.a)}};
        if (!m.texture.empty()) mj["_BaseColor"] = m.texture;
        mj["Layer"] = m.shading == Shading::Lit ? "Environment" : "Unlit";
        mj["Outline"] = m.outline;
        // The layer alone cannot tell a window from other unlit materials, hence the extra flag.
        if (m.shading == Shading::Window) mj["Window"] = true;
        if (m.blend) mj["Blend"] = true;
        mats.push_back(mj);
    }
    j["Materials"] = mats;
    // What the game's model reader does not take from the glTF file: the lights and the objects that
    // start hidden.
    json lights = json::array(), hidden = json::array();
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const Node& n = s.nodes[i];
        // This test comes before the light test, so a hidden lamp is listed in both places. Only
        // objects switched off themselves are listed, not the children of one that is.
        if (!n.active) hidden.push_back(PathOf(s, int(i)));
        if (n.light < 0) continue;
        const Light& l = s.lights[size_t(n.light)];
        lights.push_back({{"Object", PathOf(s, int(i))},
                          {"Type", l.kind == Light::Directional ? "Directional" : "Point"},
                          {"Color", Colour(l.colour, 1)},
                          {"Intensity", l.intensity},
                          {"Range", l.range}});
    }
    j["Lights"] = lights;
    j["Hidden"] = hidden;
    return j.dump(1, '\t') + "\n";
}

namespace {

// The "Materials" list of a prop's JSON. Optional keys are left out rather than written as false
// or empty.
json Materials(const Stage& s) {
    json mats = json::array();
    for (const auto& m : s.materials) {
        json mj = {{"Name", m.name}, {"Shader", "Shader_Environment"}, {"_Color", Colour(vec3(m.colour), m.colour.a)}};
        if (!m.texture.empty()) mj["_BaseColor"] = m.texture;
        mj["Layer"] = m.shading == Shading::Lit ? "Environment" : "Unlit";
        mj["Outline"] = m.outline;
        if (m.shading == Shading::Window) mj["Window"] = true;
        if (m.blend) mj["Blend"] = true;
        mats.push_back(mj);
    }
    return mats;
}

} // namespace

// Writes a prop with a much shorter description than a set's: it has no lights and no hidden
// objects, so for a prop those appear only in the model.
void WriteProp(const Stage& s, const std::string& folder) {
    fs::create_directories(folder);
    fs::path dir(folder);
    for (const auto& p : s.pictures) WriteIfChanged(dir / p.file, PngBytes(p));
    WriteIfChanged(dir / (s.name + ".glb"), Glb(s));
    json j;
    j["Template"] = "Prop";
    j["Name"] = s.name;
    j["Model"] = s.name + ".glb";
    j["Triangles"] = s.Triangles();
    j["Materials"] = Materials(s);
    WriteIfChanged(dir / (s.name + ".json"), j.dump(1, '\t') + "\n");
}

void WriteSet(const Stage& s, const std::string& folder) {
    fs::create_directories(folder);
    fs::path dir(folder);
    for (const auto& p : s.pictures) WriteIfChanged(dir / p.file, PngBytes(p));
    WriteIfChanged(dir / (s.name + ".glb"), Glb(s));
    // DescribeSet runs last and throws on an unknown object name; by then the pictures and the
    // model are already on disk.
    WriteIfChanged(dir / (s.name + ".json"), DescribeSet(s));
}

} // namespace setforge

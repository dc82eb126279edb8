// forge_icons: a picture of every worn thing for the closet's cells and the store, drawn through the
// game's renderer and Toon shader from the forged model and picture, one per gender: clothes and glasses
// alone at their rest pose, hair, beards and hats on a blank head of that gender, lit from the upper
// left, cropped to their outline on a clear ground.
//   forge_icons <data folder>
// Writes characters/Icons/<Address>_F.png and _M.png, in shares drawn side by side (Shares.h), then the
// stamp characters/Icons/Icons.txt.

#include "engine/animation/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include "Shares.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace gfx;

namespace {

/// The side of an icon in pixels, and how many rendered pixels make one of it.
constexpr int ICON = 160;
constexpr int RENDER = 512;

/// How each kind of thing faces the camera: yaw and pitch in degrees.
struct View {
    const char* type;
    float yaw, pitch;
};
constexpr View VIEWS[] = {
    {"TopItem", -14, 4},  {"OnePieceItem", -14, 4}, {"BottomItem", -14, 4},     {"ShoesItem", -34, 22},
    {"HatItem", -24, 16}, {"HairItem", -28, 8},     {"FacialHairItem", -22, 4}, {"AccessoriesItem", -22, 6},
};

/// Things worn on the head are shown on a blank form of it.
bool OnHead(const std::string& type) { return type == "HairItem" || type == "FacialHairItem" || type == "HatItem"; }
const Color FORM(0.87f, 0.85f, 0.83f, 1);

/// Hair and beards carry a ramp position, not a colour: they are shown in a mid brown.
const Vec3 HAIR_ROOT(0.25f, 0.15f, 0.10f), HAIR_TIP(0.58f, 0.36f, 0.22f);

std::string theData;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

io::Image ReadPng(const fs::path& path) {
    std::string error;
    auto image = io::Png::Decode(ReadFile(path), &error);
    if (!image) throw std::runtime_error(path.string() + ": " + error);
    return *image;
}

/// The picture the shader reads: a garment's own, or a hair map turned into brown by its ramp.
std::shared_ptr<Texture> Picture(const fs::path& file, bool ramp) {
    io::Image im = ReadPng(file);
    if (ramp)
        for (size_t i = 0; i < im.rgba.size(); i += 4) {
            Vec3 c = glm::mix(HAIR_ROOT, HAIR_TIP, float(im.rgba[i]) / 255.f);
            for (int k = 0; k < 3; ++k) im.rgba[i + size_t(k)] = uint8_t(std::clamp(c[k], 0.f, 1.f) * 255 + .5f);
        }
    return Texture::FromImage(gfx::Image{im.width, im.height, std::move(im.rgba)});
}

/// The smallest box holding every pixel of some coverage, or an empty one.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0; }
};
Box Covered(const gfx::Image& im) {
    Box b{im.width, im.height, -1, -1};
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4 + 3] > 8) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    return b;
}

/// The covered box, squared and padded, scaled into an icon by averaging (alpha-weighted, so that the
/// clear ground leaves no dark fringe). A target's rows read back bottom first; the icon's run from the top.
std::vector<uint8_t> Crop(const gfx::Image& im, Box b) {
    const int side = std::max(b.x1 - b.x0, b.y1 - b.y0) + 1;
    const float pad = float(side) * 0.06f, size = float(side) + 2 * pad;
    const float cx = float(b.x0 + b.x1 + 1) / 2, cy = float(b.y0 + b.y1 + 1) / 2;
    std::vector<uint8_t> out(size_t(ICON) * ICON * 4, 0);
    const float step = size / ICON;
    const int taps = std::max(1, int(std::ceil(step)));
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            Vec4 sum(0);
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    float sx = cx - size / 2 + (float(x) + (float(i) + .5f) / float(taps)) * step;
                    float sy = cy + size / 2 - (float(y) + (float(j) + .5f) / float(taps)) * step;
                    int px = int(std::floor(sx)), py = int(std::floor(sy));
                    if (px < 0 || py < 0 || px >= im.width || py >= im.height) continue;
                    const uint8_t* p = &im.rgba[(size_t(py) * size_t(im.width) + size_t(px)) * 4];
                    float a = float(p[3]) / 255;
                    sum += Vec4(float(p[0]) * a, float(p[1]) * a, float(p[2]) * a, a);
                }
            float n = float(taps * taps);
            uint8_t* o = &out[(size_t(y) * ICON + size_t(x)) * 4];
            if (sum.a > 0)
                for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::clamp(sum[k] / sum.a, 0.f, 255.f) + .5f);
            o[3] = uint8_t(std::clamp(sum.a / n, 0.f, 1.f) * 255 + .5f);
        }
    return out;
}

struct Stage {
    Ref<Object> camera;
    Ref<Camera> lens;
    RenderTexturePtr target;
};

/// Puts the item's model in the scene with its picture, draws it, and answers the icon's pixels.
std::vector<uint8_t> Draw(Stage& stage, const std::string& type, const fs::path& descriptor) {
    nlohmann::json d = nlohmann::json::parse(ReadFile(descriptor));
    const fs::path folder = descriptor.parent_path();
    const bool ramp = type == "HairItem" || type == "FacialHairItem";
    std::string picture = d.value("Texture", "");
    auto texture = picture.empty() ? Texture::White() : Picture(folder / picture, ramp);
    anim::GltfModel model = anim::LoadGltf((folder / d.value("Model", "")).string());

    auto root = Object::Create("item");
    std::vector<Ref<Renderer>> renderers;
    // Renderers for every mesh of a model, all in one material (none draws where a cutoff of 2 is set).
    auto dress = [&](const anim::GltfModel& m, const std::vector<Ref<Object>>& objects, const MaterialPtr& first,
                     const MaterialPtr& rest) {
        for (size_t n = 0; n < m.nodes.size(); ++n) {
            if (m.nodes[n].mesh < 0) continue;
            auto r = objects[n]->GetComponent<Renderer>();
            if (!r) continue;
            std::vector<MaterialPtr> mats(m.meshes[size_t(m.nodes[n].mesh)]->subMeshes.size(), rest);
            if (!mats.empty()) mats[0] = first;
            r->SetMaterials(mats);
            if (auto skinned = objects[n]->GetComponent<SkinnedMeshRenderer>()) {
                skinned->SetUpdateWhenOffscreen(true);
                int closed = skinned->SharedMesh() ? skinned->SharedMesh()->BlendShapeIndex("MouthClosed") : -1;
                if (closed >= 0) skinned->SetBlendShapeWeight(closed, 100);
            }
            renderers.push_back(r);
        }
    };
    Ref<Object> parent = root;
    anim::GltfModel head;
    if (OnHead(type)) {
        const bool male = descriptor.stem().string().ends_with("_M");
        head = anim::LoadGltf((folder / (male ? "Head_M_EyeShape01.glb" : "Head_F_EyeShape01.glb")).string());
        auto form = Material::Create("Toon");
        form->SetMainColor(FORM);
        auto none = Material::Create("Toon");
        none->SetFloat("_Cutoff", 2);
        auto objects = head.Instantiate(root);
        dress(head, objects, form, none);
        // Hair hangs in head-bone space; beards and hats bring the whole skeleton.
        int bone = head.FindNode("ORG-Head");
        if (type == "HairItem" && bone >= 0) parent = objects[size_t(bone)];
    }
    auto m = Material::Create("Toon");
    m->SetMainTexture(texture);
    m->SetInt("_Kind", d.value("Shade", 0));
    if (type == "FacialHairItem") m->SetFloat("_Cutoff", 0.45f);
    dress(model, model.Instantiate(parent), m, m);
    Engine::Frame(1.0 / 30);
    Bounds bounds;
    bool first = true;
    for (auto& r : renderers) {
        Bounds b = r->WorldBounds();
        if (first) bounds = b, first = false;
        bounds.Encapsulate(b.Min()), bounds.Encapsulate(b.Max());
    }

    float yaw = 0, pitch = 0;
    for (const View& v : VIEWS)
        if (type == v.type) yaw = v.yaw, pitch = v.pitch;
    const Quat turn =
        glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), Vec3(1, 0, 0));
    const float reach = glm::length(bounds.extents) + 0.01f;
    stage.camera->SetPosition(bounds.center + turn * Vec3(0, 0, 4 * reach));
    stage.camera->LookAt(bounds.center);
    stage.lens->SetOrthographicSize(reach * 1.05f);
    stage.lens->SetFarClip(10 * reach);
    Engine::Frame(1.0 / 30);
    gfx::Image shot = stage.target->ReadPixels();
    Object::Destroy(root);
    Engine::Frame(1.0 / 30);

    Box box = Covered(shot);
    if (box.Empty()) throw std::runtime_error(descriptor.string() + " draws nothing");
    return Crop(shot, box);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: forge_icons <data folder>\n");
        return 2;
    }
    theData = argv[1];
    const auto start = std::chrono::steady_clock::now();
    const fs::path characters = fs::path(theData) / "characters", icons = characters / "Icons";
    forge::Share share;
    if (const int failed = forge::StartShares(argc, argv, share); failed >= 0) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (failed) return 1;
        std::ofstream(icons / "Icons.txt") << "drawn in " << seconds << " s\n";
        std::printf("forge_icons: the icons in %.1f s\n", seconds);
        return 0;
    }
    std::string error;
    auto window = device::Window::Open({"forge", 64, 64, false, false}, error);
    if (!window) {
        std::fprintf(stderr, "forge_icons: %s\n", error.c_str());
        return 1;
    }
    Graphics::SetDataFolder(theData);
    if (!Graphics::Start()) return 1;
    int written = 0;
    try {
        nlohmann::json items = nlohmann::json::parse(ReadFile(fs::path(theData) / "ItemList.json"));
        SceneManager::Register("Icons", [](Scene&) {});
        SceneManager::LoadScene("Icons");
        Engine::Frame(1.0 / 30);
        Stage stage;
        stage.camera = Object::Create("camera");
        stage.lens = stage.camera->AddComponent<Camera>();
        stage.lens->SetOrthographic(true);
        stage.lens->SetNearClip(0.01f);
        stage.lens->SetBackground(Color(0, 0, 0, 0));
        stage.target = std::make_shared<RenderTexture>(RENDER, RENDER, true, 4);
        stage.lens->SetTarget(stage.target);
        auto sun = Object::Create("sun");
        sun->SetEulerAngles({35, 155, 0}); // from the upper left of the camera, behind it
        sun->AddComponent<Light>();

        fs::create_directories(icons);
        int drawable = 0;
        for (const auto& item : items["Items"]) {
            std::string type = item.value("Type", "");
            bool shown = false;
            for (const View& v : VIEWS) shown |= type == v.type;
            if (!shown || item.value("IsNone", false) || !item.contains("AssetAddressFemale")) continue;
            if (!share.Mine(drawable++)) continue;
            const std::string address = item["Address"];
            for (const char* g : {"F", "M"}) {
                std::string asset = item[g[0] == 'F' ? "AssetAddressFemale" : "AssetAddressMale"];
                auto pixels = Draw(stage, type, characters / (asset + ".json"));
                auto png = io::Png::Encode(ICON, ICON, pixels, true);
                if (!png) throw std::runtime_error("cannot encode the icon of " + address);
                std::ofstream(icons / (address + "_" + g + ".png"), std::ios::binary) << *png;
                ++written;
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("forge_icons: %d icons in %.1f s (share %d of %d)\n", written, seconds, share.index + 1,
                    share.count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge_icons: %s\n", e.what());
        Engine::Shutdown();
        return 1;
    }
    Engine::Shutdown();
    // The renderer's caches outlive main's window; leave without running their destructors.
    std::fflush(stdout);
    std::_Exit(0);
}

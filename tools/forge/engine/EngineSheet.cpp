// forge_engine_sheet: draws forged characters through the game's own renderer and Toon shader, read
// by the game's glTF reader, so that a contact sheet shows what the game shows. Textures the game
// composites on the GPU (skin tone, eye colour, brows, hair ramp) are composited here on the CPU.
//   forge_engine_sheet <data folder> <output.png>

#include "engine/animation/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace gfx;

namespace {

constexpr float DEG_TO_RAD = 3.14159265f / 180;
// Set by main before the first Place call; ReadPng and the model paths are built from it.
std::string theData;

// Failure shows up at decoding, not at opening: an unreadable file simply leaves the buffer empty.
// The exception names the file and is caught in main.
io::Image ReadPng(const std::string& name) {
    std::ifstream in(theData + "/characters/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string error;
    auto img = io::Png::Decode(s.str(), &error);
    if (!img) throw std::runtime_error(name + ": " + error);
    return *img;
}

std::shared_ptr<Texture> Upload(const io::Image& im) {
    gfx::Image g;
    g.width = im.width;
    g.height = im.height;
    g.rgba = im.rgba;
    return Texture::FromImage(g);
}

/// Per pixel over same-sized images: f(colour of each, in 0..1) -> out.
io::Image Combine(std::vector<const io::Image*> in, const std::function<Vec4(const std::vector<Vec4>&)>& f) {
    // The first image sets the output size, so callers pass the base picture first.
    io::Image out = *in[0];
    std::vector<Vec4> px(in.size());
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        for (size_t k = 0; k < in.size(); ++k) {
            const auto& r = in[k]->rgba;
            // An image with fewer pixels than the first repeats its last pixel instead of being
            // read past its end.
            size_t j = std::min(i, r.size() - 4);
            px[k] = Vec4(r[j], r[j + 1], r[j + 2], r[j + 3]) / 255.0f;
        }
        // Clamping comes before the byte conversion because the callbacks can exceed 1, for
        // instance with the 1.7 iris gain. The added .5 rounds to nearest: 0.5 becomes 127.5 + .5
        // = 128.
        Vec4 c = glm::clamp(f(px), Vec4(0), Vec4(1));
        for (int k = 0; k < 4; ++k) out.rgba[i + size_t(k)] = uint8_t(c[k] * 255 + .5f);
    }
    return out;
}

// Colours are in 0..1. The garment names are full texture names including the variant, such as
// TShirt01Stripes, while hair is a model name without the gender suffix.
struct Look {
    int gender;
    Vec3 skin, iris, brow, hairLo, hairHi;
    std::string hair, top, bottom, shoes;
};

// Builds one character under a new root: composites its textures, then loads each part, hides
// covered skin, binds bones and sets materials and shapes. Yaw and swing are in degrees.
void Place(const Look& l, Vec3 at, float yaw, float swing = 0) {
    std::string G = l.gender ? "M" : "F";
    auto root = Object::Create("character");
    root->SetPosition(at);
    root->SetEulerAngles({0, yaw, 0});
    // Cuts a texture name down to its model name by keeping everything up to "01": TShirt01Stripes
    // gives TShirt01. The name must contain "01" for this to work.
    auto shape = [](const std::string& a) { return a.substr(0, a.find("01") + 2); };
    std::vector<std::string> hides = {"Hide_" + shape(l.top) + "_" + G + ".png",
                                      "Hide_" + shape(l.bottom) + "_" + G + ".png",
                                      "Hide_" + shape(l.shoes) + "_" + G + ".png"};
    struct Part {
        std::string file;
        int kind;
        std::shared_ptr<Texture> tex;
        std::map<std::string, float> shapes;
    };
    io::Image bodyBase = ReadPng("BodySkin_" + G + ".png"), bodyMask = ReadPng("BodyMask_" + G + ".png");
    Vec3 skin = l.skin;
    // The mask's red channel says how strongly the skin colour multiplies the base; where it is 0
    // the base picture shows unchanged.
    auto body = Upload(Combine({&bodyBase, &bodyMask}, [&](const std::vector<Vec4>& p) {
        return Vec4(glm::mix(Vec3(p[0]), Vec3(p[0]) * skin, p[1].r), 1);
    }));
    io::Image hb = ReadPng("HeadSkin_" + G + ".png"), hm = ReadPng("HeadMask01.png"), br = ReadPng("Eyebrows01.png"),
              bl = ReadPng("Blush01.png");
    // The layers go on in order: skin, iris, blush for gender 0 only, then brows on top so that
    // nothing tints them. The iris starts again from the untinted base b, which keeps the skin
    // colour out of the eyes.
    auto face = Upload(Combine({&hb, &hm, &br, &bl}, [&](const std::vector<Vec4>& p) {
        Vec3 b(p[0]), a = glm::mix(b, b * skin, p[1].r);
        a = glm::mix(a, b * l.iris * 1.7f, p[1].g);
        if (!l.gender) a = glm::mix(a, a * Vec3(1, .7f, .72f), p[3].a * .3f);
        a = glm::mix(a, l.brow, p[2].a * .92f);
        return Vec4(a, 1);
    }));
    io::Image hairMap = ReadPng("HairBase.png");
    // Red blends from the dark to the light hair colour, and green adds up to 22 percent of the
    // light one as a highlight.
    auto hair = Upload(Combine({&hairMap}, [&](const std::vector<Vec4>& p) {
        return Vec4(glm::mix(l.hairLo, l.hairHi, p[0].r) + p[0].g * .22f * l.hairHi, 1);
    }));
    // The same neck weight goes to the body, the head and the top, so the three change shape
    // together where they meet.
    std::map<std::string, float> neck;
    if (l.gender) neck["Neck_Male"] = 100;
    // The body has to come before the hair, because loading it finds the head bone that the hair
    // hangs from. Kind 0 is a garment, 1 the body, 2 hair and 3 the head.
    std::vector<Part> parts = {
        {std::string(l.gender ? "MaleBody01" : "FemaleBody01") + ".glb", 1, body, neck},
        {"Head_" + G + "_EyeShape01.glb",
         3,
         face,
         {{"MouthClosed", 100}, {"Smile_L", 100}, {"Smile_R", 100}, {"Neck_Male", l.gender ? 100.f : 0.f}}},
        {l.hair + "_" + G + ".glb", 2, hair, {}},
        {shape(l.top) + "_" + G + ".glb", 0, Upload(ReadPng(l.top + ".png")), neck},
        {shape(l.bottom) + "_" + G + ".glb", 0, Upload(ReadPng(l.bottom + ".png")), {}},
        {shape(l.shoes) + "_" + G + ".glb", 0, Upload(ReadPng(l.shoes + ".png")), {}},
    };
    Ref<Object> headBone;
    for (const Part& p : parts) {
        anim::GltfModel model = anim::LoadGltf(theData + "/characters/" + p.file);
        // Hair brings its own skeleton in head-bone space: it hangs under the body's head bone.
        auto objects = model.Instantiate(p.kind == 2 && headBone ? headBone : root);
        if (p.kind == 1) {
            // If the body has no such node, headBone stays empty and the hair is attached to the
            // root instead.
            int h = model.FindNode("ORG-Head");
            if (h >= 0) headBone = objects[size_t(h)];
        }
        // A swing, as a spin would give it: every spring bone turns a little more than its parent.
        if (p.kind == 2 && swing != 0)
            for (auto& o : objects)
                if (o->Name().rfind("HairSpring", 0) == 0)
                    o->SetLocalRotation(o->LocalRotation() * glm::angleAxis(swing * DEG_TO_RAD, Vec3(0, 1, 0)));
        for (size_t n = 0; n < model.nodes.size(); ++n) {
            const auto& node = model.nodes[n];
            if (node.mesh < 0) continue;
            // A copy, since the body's index list is rewritten below and the loaded model should
            // keep its own.
            MeshPtr mesh = model.meshes[size_t(node.mesh)]->Copy();
            if (p.kind == 1) {
                // Mesh hiding: drop the triangles whose texture point the worn garments mark red.
                std::vector<io::Image> masks;
                for (auto& h : hides) masks.push_back(ReadPng(h));
                auto idx = mesh->SubMeshIndices(0);
                std::vector<uint32_t> keep;
                for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                    // The triangle is tested once, at the average of its three texture points, so
                    // it is kept or dropped whole.
                    Vec2 c = (mesh->uv0[idx[t]] + mesh->uv0[idx[t + 1]] + mesh->uv0[idx[t + 2]]) / 3.0f;
                    bool hidden = false;
                    for (auto& m : masks) {
                        // Texture v points up while image rows run down, hence 1 - c.y. On a 1024
                        // by 1024 mask the point (.25, .75) reads pixel (256, 256). The clamp
                        // covers coordinates of exactly 1, which would land one past the edge.
                        int x = std::clamp(int(c.x * float(m.width)), 0, m.width - 1),
                            y = std::clamp(int((1 - c.y) * float(m.height)), 0, m.height - 1);
                        // One mask is enough to hide a triangle, so the garments' hidden areas add
                        // up.
                        hidden |= m.rgba[(size_t(y) * size_t(m.width) + size_t(x)) * 4] >= 128;
                    }
                    if (!hidden) keep.insert(keep.end(), {idx[t], idx[t + 1], idx[t + 2]});
                }
                mesh->SetSubMeshIndices(0, keep);
            }
            auto r = objects[n]->AddComponent<SkinnedMeshRenderer>();
            r->SetSharedMesh(mesh);
            std::vector<Ref<Object>> bones;
            // Bones follow the order of the skin's joint list, because the vertices refer to them
            // by position in that list.
            if (node.skin >= 0)
                for (int j : model.skins[size_t(node.skin)].joints) bones.push_back(objects[size_t(j)]);
            r->SetBones(bones);
            if (!bones.empty()) r->SetRootBone(bones[0]);
            r->SetUpdateWhenOffscreen(true);
            std::vector<MaterialPtr> mats;
            for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
                auto m = Material::Create("Toon");
                // The head's second sub-mesh gets a flat dark colour instead of the face texture.
                if (p.kind == 3 && s == 1) {
                    m->SetMainColor(Color::Hex(0x1a1214));
                    m->SetInt("_Kind", 0);
                } else {
                    m->SetMainTexture(p.tex);
                    // The head is shaded as the same kind as the body, 1, and differs only in its
                    // step threshold. The value 3 is used just within this function.
                    m->SetInt("_Kind", p.kind == 3 ? 1 : p.kind);
                    if (p.kind == 3) m->SetFloat("_StepThreshold", .30f);
                }
                mats.push_back(m);
            }
            r->SetMaterials(mats);
            for (auto& [name, w] : p.shapes) {
                // Shapes that a mesh doesn't have are skipped, so one weight map can be handed to
                // different parts.
                int i = mesh->BlendShapeIndex(name);
                if (i >= 0) r->SetBlendShapeWeight(i, w);
            }
        }
    }
}

} // namespace

// Opens the window, starts the graphics, builds a scene with a camera and three characters,
// renders it and saves the screen as a PNG. The order matters: textures and materials are created
// inside Place, after the graphics have started.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: forge_engine_sheet <data folder> <output.png>\n");
        return 2;
    }
    theData = argv[1];
    std::string error;
    auto window = device::Window::Open({"forge", 1080, 900, false, false}, error);
    if (!window) {
        std::fprintf(stderr, "forge_engine_sheet: %s\n", error.c_str());
        return 1;
    }
    Graphics::SetDataFolder(theData);
    if (!Graphics::Start()) return 1;
    Graphics::SetAntiAliasing(AntiAliasing::Fxaa);
    try {
        SceneManager::Register("Sheet", [](Scene&) {});
        SceneManager::LoadScene("Sheet");
        Engine::Frame(1.0 / 30);
        auto cam = Object::Create("camera");
        cam->SetPosition({0, .95f, 8.4f});
        cam->LookAt({0, .9f, 0});
        auto c = cam->AddComponent<Camera>();
        c->SetFieldOfView(20);
        c->SetBackground(Color::Hex(0xE4E2EE));
        // Look is filled by position: gender, skin, iris, brow, hairLo, hairHi, then the hair,
        // top, bottom and shoe names. The three characters stand at x = -.8, 0 and .8.
        Place({0,
               {0.953f, 0.812f, 0.702f},
               {0.30f, 0.55f, 0.38f},
               {0.35f, 0.23f, 0.16f},
               {0.29f, 0.16f, 0.1f},
               {0.63f, 0.38f, 0.23f},
               "BobHair01",
               "TShirt01Stripes",
               "Jeans01Blue",
               "LowTopSneakers01White"},
              {-.8f, 0, 0}, 10);
        Place({1,
               {0.69f, 0.47f, 0.35f},
               {0.35f, 0.52f, 0.66f},
               {0.23f, 0.16f, 0.13f},
               {0.18f, 0.13f, 0.1f},
               {0.42f, 0.29f, 0.21f},
               "ShortHair01",
               "TShirt01Black",
               "Jeans01Navy",
               "LowTopSneakers01Black"},
              {0, 0, 0}, -10);
        // The only character with a swing. Each spring bone turns 10 degrees relative to its
        // parent, so along a chain the turns add up: 10, 20, 30 and so on.
        Place({0,
               {0.55f, 0.36f, 0.25f},
               {0.48f, 0.3f, 0.15f},
               {0.2f, 0.14f, 0.1f},
               {0.2f, 0.08f, 0.05f},
               {0.75f, 0.3f, 0.16f},
               "LongHair01",
               "Shirt01Pink",
               "Skirt01Floral",
               "Flats01Pink"},
              {.8f, 0, 0}, -35, 10);
        // Renders the finished scene; the screen is read back only after this frame.
        Engine::Frame(1.0 / 30);
        gfx::Image shot = Graphics::ReadScreen();
        auto png = io::Png::Encode(shot.width, shot.height, shot.rgba, false);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file. That must happen before _Exit, which runs no destructors.
        std::ofstream(argv[2], std::ios::binary) << *png;
        std::printf("wrote %s\n", argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge_engine_sheet: %s\n", e.what());
        // The failure path shuts the engine down too, but leaves by a normal return with status 1.
        Engine::Shutdown();
        return 1;
    }
    Engine::Shutdown();
    // The renderer's caches outlive main's window; leave without running their destructors.
    std::fflush(stdout);
    std::_Exit(0);
}

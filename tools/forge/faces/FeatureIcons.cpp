// forge_faces: the appearance editor's pictures of the character's features. Each choice is shown on a
// character built from the forged catalogue the way the game builds one, through the game's renderer
// and Toon shader: noses from three quarters; brows on both eyes; eye shapes, lashes, liner and
// shadow on one; mouths, teeth (in the character's smile) and lipstick on the lips; freckles on the
// cheeks; blush, skin tones and head shapes on the whole face; body shapes at full length. Colour
// ramps (eyes, brows, hair, shadow) become round swatches, the eye colours an iris. "None" choices show
// the bare face under a struck-through ring.
//   forge_faces <data folder>
//   forge_faces <data folder> --mouths <folder>   (a sheet of mouths talking, laughing and agape)
// Writes characters/Icons/<Address>_F.png and _M.png, in shares drawn side by side (Shares.h), then the
// stamp characters/Icons/Faces.txt.

#include "Shares.h"
#include "character/CharacterTypes.h"
#include "character/human/Human.h"
#include "character/human/HumanTemplate.h"
#include "character/rig/Blink.h"
#include "engine/animation/Animator.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ResourceLoaders.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/MenusTypes.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace gfx;

namespace {

/// The side of a picture, and of the frame it is averaged down from.
constexpr int ICON = 160;
constexpr int RENDER = 480;
/// The ground behind every face, a lighter kin of the editor's linen tiles.
const Vec3 GROUND_MIDDLE(0.985f, 0.965f, 0.93f), GROUND_EDGE(0.86f, 0.80f, 0.72f);

/// Where the camera looks: the part of the character that a choice changes.
enum class Focus { Face, Cheeks, Head, Eye, Brows, Nose, Mouth, Teeth, Body };

/// How one kind of choice is shown: what it changes in the record and where the camera looks.
struct Kind {
    const char* type;
    Focus focus;
    std::function<void(HumanConfig&, const std::string&)> apply;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> KINDS = {
        {"NoseItem", Focus::Nose, [](HumanConfig& c, const std::string& a) { c.Nose = a; }},
        {"MouthItem", Focus::Mouth, [](HumanConfig& c, const std::string& a) { c.Mouth = a; }},
        {"TeethItem", Focus::Teeth, [](HumanConfig& c, const std::string& a) { c.TeethShape = a; }},
        {"EyeShapeItem", Focus::Eye, [](HumanConfig& c, const std::string& a) { c.EyeShape = a; }},
        {"EyebrowsItem", Focus::Brows, [](HumanConfig& c, const std::string& a) { c.Eyebrows = a; }},
        {"EyelashesItem", Focus::Eye, [](HumanConfig& c, const std::string& a) { c.Eyelashes = a; }},
        {"EyelinerItem", Focus::Eye,
         [](HumanConfig& c, const std::string& a) { c.Eyeliner = a, c.EyelinerStrength = 1; }},
        {"EyeshadowItem", Focus::Eye,
         [](HumanConfig& c, const std::string& a) { c.Eyeshadow = a, c.EyeshadowStrength = 1; }},
        {"LipstickItem", Focus::Mouth,
         [](HumanConfig& c, const std::string& a) { c.Lipstick = a, c.LipstickStrength = 1; }},
        {"BlushItem", Focus::Face, [](HumanConfig& c, const std::string& a) { c.Blush = a, c.BlushStrength = 1; }},
        {"FrecklesItem", Focus::Cheeks, [](HumanConfig& c, const std::string& a) { c.Freckles = a; }},
        {"SkintoneItem", Focus::Face, [](HumanConfig& c, const std::string& a) { c.SkinTone = a; }},
        {"HeadShapeItem", Focus::Head, [](HumanConfig& c, const std::string& a) { c.HeadShape = a; }},
        {"BodyShapeItem", Focus::Body, [](HumanConfig& c, const std::string& a) { c.BodyShape = a; }},
    };
    return KINDS;
}

/// Colour ramps shown as swatches, by item type.
bool IsRamp(const std::string& type) {
    return type == "EyeColorItem" || type == "EyebrowsColorItem" || type == "EyeshadowColorItem" ||
           type == "HairColorItem" || type == "FacialHairColorItem";
}

/// Worn things have their pictures from forge_icons.
bool Worn(const std::string& type) {
    for (const char* worn : {"TopItem", "BottomItem", "OnePieceItem", "ShoesItem", "HatItem", "AccessoriesItem",
                             "HairItem", "FacialHairItem"})
        if (type == worn) return true;
    return false;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WritePng(const fs::path& path, const std::vector<uint8_t>& rgba) {
    auto png = io::Png::Encode(ICON, ICON, rgba, true);
    if (!png) throw std::runtime_error("cannot encode " + path.string());
    std::ofstream(path, std::ios::binary) << *png;
}

/// Runs frames until the task is done; loads finish on workers, so they are given wall time.
void RunLoads(Task<> task) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsDone() && std::chrono::steady_clock::now() < until) {
        Engine::Frame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.IsDone()) throw std::runtime_error("a character did not finish loading");
    task.Result();
}

/// Rounds the picture's corners into the clear, as the editor's tiles are.
void RoundCorners(std::vector<uint8_t>& px) {
    const float r = ICON * 0.14f;
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            float cx = std::clamp(float(x) + .5f, r, ICON - r), cy = std::clamp(float(y) + .5f, r, ICON - r);
            float d = std::hypot(float(x) + .5f - cx, float(y) + .5f - cy);
            float cover = std::clamp(r - d + .5f, 0.f, 1.f);
            uint8_t& a = px[(size_t(y) * ICON + size_t(x)) * 4 + 3];
            a = uint8_t(float(a) * cover + .5f);
        }
}

/// Lays a colour with some coverage over a pixel.
void Over(uint8_t* p, Vec3 c, float cover) {
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(glm::mix(float(p[k]) / 255, c[k], cover), 0.f, 1.f) * 255);
    p[3] = uint8_t(std::max(float(p[3]), cover * 255));
}

/// The "none" mark: a ring struck through, light on the face's ground.
void StrikeThrough(std::vector<uint8_t>& px) {
    const float c = ICON / 2.f, radius = ICON * 0.26f, half = ICON * 0.022f;
    const Vec3 ink(0.36f, 0.33f, 0.40f);
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            float dx = float(x) + .5f - c, dy = float(y) + .5f - c;
            float ring = std::abs(std::hypot(dx, dy) - radius);
            float bar = std::hypot(dx, dy) < radius ? std::abs(dx + dy) / std::sqrt(2.f) : 1e9f;
            float d = std::min(ring, bar);
            float cover = std::clamp(half - d + .5f, 0.f, 1.f);
            // A light halo first, so that the mark reads on any skin.
            float halo = std::clamp(half * 2.2f - d + .5f, 0.f, 1.f) * 0.75f;
            uint8_t* p = &px[(size_t(y) * ICON + size_t(x)) * 4];
            Over(p, Vec3(1), halo);
            Over(p, ink, cover);
        }
}

/// A colour ramp as a round swatch: its light end at the upper left, its dark end at the lower right.
/// The eyes' ramps are drawn as an iris: a dark pupil, the ramp outward with fine spokes, a dark rim.
std::vector<uint8_t> Swatch(const nlohmann::json& keys, bool iris) {
    auto key = [&](size_t i) {
        const auto& k = keys[std::min(i, keys.size() - 1)];
        return Vec3(k[0].get<float>(), k[1].get<float>(), k[2].get<float>());
    };
    const Vec3 dark = key(0), light = key(keys.size() - 1);
    std::vector<uint8_t> px(size_t(ICON) * ICON * 4, 0);
    const float c = ICON / 2.f, radius = ICON * 0.4f;
    const int taps = 3;
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            Vec4 sum(0);
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    float dx = float(x) + (float(i) + .5f) / taps - c, dy = float(y) + (float(j) + .5f) / taps - c;
                    float r = std::hypot(dx, dy) / radius;
                    if (r > 1) continue;
                    Vec3 col;
                    if (iris) {
                        float angle = std::atan2(dy, dx);
                        float spokes = 0.5f + 0.5f * std::sin(angle * 38) * std::sin(angle * 11 + 1.3f);
                        float t = std::clamp((r - 0.3f) / 0.62f, 0.f, 1.f);
                        col = glm::mix(dark, light, std::clamp(0.25f + 0.6f * t + 0.25f * (spokes - 0.5f), 0.f, 1.f));
                        if (r < 0.3f) col = Vec3(0.05f, 0.04f, 0.05f);
                        if (r > 0.9f) col = glm::mix(col, dark * 0.45f, (r - 0.9f) / 0.1f);
                        // A catch-light at the upper left.
                        float g = std::hypot(dx / radius + 0.32f, dy / radius + 0.32f);
                        col = glm::mix(col, Vec3(1), std::clamp((0.14f - g) / 0.04f, 0.f, 1.f) * 0.9f);
                    } else {
                        float t = std::clamp(0.5f - (dx + dy) / (2.6f * radius), 0.f, 1.f);
                        col = glm::mix(dark, light, t);
                        // A soft sheen, as of a glossy sample.
                        float g = std::hypot(dx / radius + 0.35f, dy / radius + 0.4f);
                        col = glm::mix(col, Vec3(1), std::clamp(0.35f - g, 0.f, 0.35f));
                    }
                    sum += Vec4(col, 1);
                }
            uint8_t* p = &px[(size_t(y) * ICON + size_t(x)) * 4];
            if (sum.a > 0)
                for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(sum[k] / sum.a, 0.f, 1.f) * 255 + .5f);
            p[3] = uint8_t(sum.a / (taps * taps) * 255 + .5f);
        }
    return px;
}

/// Averages the frame down into a picture (alpha-weighted, so that the clear ground leaves no fringe) and
/// lays it on the tile's ground: warm and light at the middle, a shade deeper at the edges. A target's
/// rows read back bottom first.
std::vector<uint8_t> Shrink(const gfx::Image& im) {
    std::vector<uint8_t> out(size_t(ICON) * ICON * 4, 0);
    const int step = im.width / ICON;
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            Vec4 sum(0);
            for (int j = 0; j < step; ++j)
                for (int i = 0; i < step; ++i) {
                    int px = x * step + i, py = im.height - 1 - (y * step + j);
                    const uint8_t* p = &im.rgba[(size_t(py) * size_t(im.width) + size_t(px)) * 4];
                    float a = float(p[3]) / 255;
                    sum += Vec4(Vec3(p[0], p[1], p[2]) / 255.f * a, a);
                }
            const float n = float(step * step), cover = sum.a / n;
            const Vec3 colour = sum.a > 0 ? Vec3(sum) / sum.a : Vec3(0);
            const float r = std::hypot(float(x) + .5f - ICON / 2.f, float(y) + .5f - ICON * 0.42f) / (ICON * 0.75f);
            const Vec3 ground = glm::mix(GROUND_MIDDLE, GROUND_EDGE, std::clamp(r * r, 0.f, 1.f));
            const Vec3 c = glm::mix(ground, colour, cover);
            uint8_t* o = &out[(size_t(y) * ICON + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::clamp(c[k], 0.f, 1.f) * 255 + .5f);
            o[3] = 255;
        }
    return out;
}

class Studio {
public:
    explicit Studio(std::string characters) : myCharacters(std::move(characters)) {
        myCamera = Object::Create("camera");
        myLens = myCamera->AddComponent<Camera>();
        myLens->SetBackground(Color(0, 0, 0, 0));
        myLens->SetNearClip(0.01f);
        myTarget = std::make_shared<RenderTexture>(RENDER, RENDER, true, 4);
        myLens->SetTarget(myTarget);
        auto sun = Object::Create("sun");
        sun->SetEulerAngles({32, 158, 0}); // from the upper left, behind the camera
        sun->AddComponent<Light>();
    }

    /// The character of a gender in its default look but for one choice, drawn where `focus` says;
    /// `pose` may set its face before the picture is taken.
    std::vector<uint8_t> Draw(bool male, Focus focus, const std::function<void(HumanConfig&)>& look,
                              const std::function<void(Human&)>& pose = nullptr) {
        // Frames that only build and settle the character draw nothing.
        myLens->SetEnabled(false);
        HumanTemplate::Parts parts = male ? HumanTemplate::Parts::Masculine() : HumanTemplate::Parts();
        auto o = HumanTemplate::Build(myCharacters, parts, "Model");
        if (!o) throw std::runtime_error("the character template cannot be built");
        auto config = std::make_shared<HumanConfig>();
        config->Init("Model");
        config->SkinTone = "SkintoneLightMedium";
        config->EyeIrisColor = "EyeColorHazel";
        config->HairColor = "HairColorDarkBrown";
        if (male) {
            config->BodyShape = "MaleBody01";
            config->HeadShape = "MaleHeadShape01";
            config->Pronoun = EPronoun::Male;
        }
        // Faces are shown bare of hair that would cover what they show.
        if (focus != Focus::Body) config->Hair = "HairNone";
        look(*config);
        auto human = o->GetComponent<Human>();
        human->Init(config);
        RunLoads(human->Render());
        // Eyes open: a blink under way runs out before the lids are set open.
        if (auto blink = o->GetComponentInChildren<Blink>(true)) blink->SetEnabled(false);
        for (int i = 0; i < 8; ++i) Engine::Frame(1.0 / 30);
        human->SetHeadBlendShape("Blink_L", 0);
        human->SetHeadBlendShape("Blink_R", 0);
        // Teeth are shown in an open smile.
        if (pose) pose(*human);
        else if (focus == Focus::Teeth) OpenMouth(*human, 10, 6, 135);
        Engine::Frame(1.0 / 30);
        Aim(*human, focus);
        myLens->SetEnabled(true);
        Engine::Frame(1.0 / 30);
        gfx::Image shot = myTarget->ReadPixels();
        myLens->SetEnabled(false);
        Object::Destroy(o);
        Engine::Frame(1.0 / 30);
        return Shrink(shot);
    }

    /// Opens the lips (MouthClosed at `closed`), drops the jaw by `jaw` degrees and smiles at `smile`.
    static void OpenMouth(Human& human, float closed, float jaw, float smile) {
        human.SetHeadBlendShape("MouthClosed", closed);
        human.SetHeadBlendShape("Smile_L", smile);
        human.SetHeadBlendShape("Smile_R", smile);
        if (auto bone = human.FindBone("Jaw"))
            bone->SetLocalRotation(bone->LocalRotation() * glm::angleAxis(glm::radians(jaw), Vec3(1, 0, 0)));
    }

private:
    static Vec3 At(Human& human, const char* bone) {
        auto b = human.FindBone(bone);
        if (!b) throw std::runtime_error(std::string("the character has no bone ") + bone);
        return b->Position();
    }

    /// A camera on the part, turned by `yaw` degrees about it, seeing `height` metres of it.
    void Aim(Human& human, Focus focus) {
        const Vec3 nose = At(human, "EXT-Nose"), eyeL = At(human, "EXT-EyeScaler_Adj.L"),
                   eyeR = At(human, "EXT-EyeScaler_Adj.R");
        const Vec3 eyes = (eyeL + eyeR) * 0.5f, mouth = nose + Vec3(0, -0.03f, -0.004f);
        Vec3 centre = nose;
        float height = 0.3f, yaw = 18, pitch = 0;
        switch (focus) {
        case Focus::Face: centre = (eyes + mouth) * 0.5f + Vec3(0, 0.004f, 0), height = 0.235f; break;
        case Focus::Cheeks: centre = nose + Vec3(0, 0.012f, 0), height = 0.14f, yaw = 12; break;
        case Focus::Head: centre = eyes + Vec3(0, 0.0f, -0.05f), height = 0.31f, yaw = 32; break;
        case Focus::Eye: centre = eyeL + Vec3(0, 0.007f, 0), height = 0.07f, yaw = 8; break;
        case Focus::Brows: centre = eyes + Vec3(0, 0.017f, 0), height = 0.125f, yaw = 6; break;
        case Focus::Nose: centre = nose + Vec3(0, 0.014f, -0.022f), height = 0.12f, yaw = 40, pitch = -4; break;
        case Focus::Mouth: centre = mouth, height = 0.085f, yaw = 8; break;
        case Focus::Teeth: centre = mouth + Vec3(0, -0.002f, 0), height = 0.07f, yaw = 0; break;
        case Focus::Body:
            centre = Vec3(human.GetObject().Position().x, 0.88f, human.GetObject().Position().z), height = 1.86f,
            yaw = 14, pitch = -4;
            break;
        }
        const float fov = 18;
        const float distance = height * 0.5f / std::tan(glm::radians(fov * 0.5f));
        const Quat turn =
            glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), Vec3(1, 0, 0));
        myCamera->SetPosition(centre + turn * Vec3(0, 0, distance));
        myCamera->LookAt(centre);
        myLens->SetFieldOfView(fov);
        myLens->SetFarClip(distance * 4);
    }

    std::string myCharacters;
    Ref<Object> myCamera;
    Ref<Camera> myLens;
    RenderTexturePtr myTarget;
};

bool Masculine(const nlohmann::json& item) { return item.value("Gender", "") == "Masculine"; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: forge_faces <data folder>\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]), characters = data / "characters", icons = characters / "Icons";
    const auto start = std::chrono::steady_clock::now();
    forge::Share share;
    if (!(argc > 3 && std::string(argv[2]) == "--mouths")) {
        const int failed = forge::StartShares(argc, argv, share);
        if (failed >= 0) {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (failed) return 1;
            std::ofstream(icons / "Faces.txt") << "drawn in " << seconds << " s\n";
            std::printf("forge_faces: the pictures in %.1f s\n", seconds);
            return 0;
        }
    }
    std::string error;
    auto window = device::Window::Open({"forge", 64, 64, false, false}, error);
    if (!window) {
        std::fprintf(stderr, "forge_faces: %s\n", error.c_str());
        return 1;
    }
    Graphics::SetDataFolder(data.string());
    if (!Graphics::Start()) return 1;
    // The catalogue is read as the game reads it; choices are looked up by address while characters build.
    const fs::path prefs = fs::temp_directory_path() / ("forge_faces_" + std::to_string(::getpid()) + ".db");
    int written = 0;
    try {
        RegisterFoundationTypes();
        RegisterMenusTypes(); // the build settings the catalogue reads
        RegisterCharacterTypes();
        gfx::RegisterResourceLoaders();
        if (!io::Folders::SetData(data.string())) throw std::runtime_error("cannot use " + data.string());
        if (!io::Prefs::Open(prefs.string())) throw std::runtime_error("cannot open " + prefs.string());
        Log::SetConsole(true);
        SceneManager::Register("Faces", [](Scene&) {});
        SceneManager::LoadScene("Faces");
        Engine::Frame(1.0 / 30);
        RunLoads(AssetLoader::MakeValid());
        Studio studio(characters.string());
        if (argc > 3 && std::string(argv[2]) == "--mouths") {
            // A sheet for looking at mouths: every set of teeth on both genders, at rest, in clips'
            // moments of speech, laughter and shock, and held open.
            const fs::path out = argv[3];
            fs::create_directories(out);
            struct Moment {
                const char* name;
                const char* clip;
                float time;
                Focus focus = Focus::Face;
            };
            const Moment MOMENTS[] = {{"rest", "", 0},
                                      {"talk", "StandingTalk01", .3f},
                                      {"talk2", "StandingTalk01", .55f},
                                      {"laugh", "StandingLaugh01", .35f},
                                      {"shocked", "StandingShocked01", .3f},
                                      {"open", "", 1},
                                      {"teeth", "", 1, Focus::Teeth},
                                      {"side", "", 1, Focus::Nose},
                                      {"laughnear", "StandingLaugh01", .35f, Focus::Mouth},
                                      {"wave", "StandingWave01", .4f},
                                      {"angry", "StandingAngry01", .4f},
                                      {"sad", "StandingSad01", .4f},
                                      {"think", "StandingThink01", .4f},
                                      {"sittalk", "SittingTalk01", .4f},
                                      {"point", "StandingPoint01", .4f}};
            // The mouth's sliders at both ends, held open.
            const std::pair<const char*, std::function<void(HumanConfig&)>> SLIDERS[] = {
                {"size0", [](HumanConfig& c) { c.MouthSize = 0; }},
                {"size1", [](HumanConfig& c) { c.MouthSize = 1; }},
                {"height0", [](HumanConfig& c) { c.MouthHeight = 0; }},
                {"height1", [](HumanConfig& c) { c.MouthHeight = 1; }},
                {"chubby1", [](HumanConfig& c) { c.Chubbiness = 1; }},
                {"head1", [](HumanConfig& c) { c.HeadSize = 1; }},
                {"beard", [](HumanConfig& c) { c.FacialHair = "FullBeard01"; }},
                {"shortbeard", [](HumanConfig& c) { c.FacialHair = "ShortBeard01"; }},
                {"shape2", [](HumanConfig& c) { c.HeadShape.replace(c.HeadShape.size() - 1, 1, "2"); }},
                {"shape3", [](HumanConfig& c) { c.HeadShape.replace(c.HeadShape.size() - 1, 1, "3"); }},
                {"weight0", [](HumanConfig& c) { c.Weight = 0; }},
                {"weight1", [](HumanConfig& c) { c.Weight = 1; }}};
            for (int g = 0; g < 2; ++g)
                for (const auto& [name, look] : SLIDERS)
                    for (float jaw : {4.f, 12.f})
                        WritePng(out / (std::string(g ? "M" : "F") + "_" + name + std::to_string(int(jaw)) + ".png"),
                                 studio.Draw(g == 1, Focus::Face, look,
                                             [jaw](Human& human) { Studio::OpenMouth(human, 20, jaw, 120); }));
            for (int g = 0; g < 2; ++g)
                for (int teeth = 1; teeth <= 3; ++teeth)
                    for (const Moment& m : MOMENTS) {
                        std::string clipName = m.clip;
                        auto px = studio.Draw(
                            g == 1, m.focus, [&](HumanConfig& c) { c.TeethShape = "Teeth0" + std::to_string(teeth); },
                            [&](Human& human) {
                                if (m.time == 1) return Studio::OpenMouth(human, 10, 9, 140);
                                if (clipName.empty()) return;
                                auto model = anim::LoadGltf((data / "Animations" / (clipName + ".glb")).string());
                                auto animator = human.GetObject().GetComponentInChildren<anim::Animator>(true);
                                if (!animator || model.clips.empty()) throw std::runtime_error("no clip " + clipName);
                                animator->SetSpeed(0);
                                animator->Play(model.clips.front(), m.time);
                            });
                        WritePng(out / (std::string(g ? "M" : "F") + std::to_string(teeth) + "_" + m.name + ".png"),
                                 px);
                    }
            std::_Exit(0);
        }
        nlohmann::json items = nlohmann::json::parse(ReadFile(data / "ItemList.json"));
        fs::create_directories(icons);
        int drawable = 0;
        for (const auto& item : items["Items"]) {
            const std::string type = item.value("Type", ""), address = item.value("Address", "");
            if (!item.contains("IconAddressFemale") || Worn(type)) continue;
            if (!share.Mine(drawable++)) continue;
            const std::string names[2] = {item["IconAddressFemale"], item["IconAddressMale"]};
            if (IsRamp(type)) {
                nlohmann::json ramp = nlohmann::json::parse(ReadFile(
                    characters /
                    (item.value(type == "FacialHairColorItem" ? "MeshColorAddress" : "ColorAddress", "") + ".json")));
                auto px = Swatch(ramp["Gradient"], type == "EyeColorItem");
                for (const auto& name : names) WritePng(characters / (name + ".png"), px), ++written;
                continue;
            }
            const Kind* kind = nullptr;
            for (const Kind& k : Kinds())
                if (type == k.type) kind = &k;
            if (!kind) throw std::runtime_error(address + " is of a kind that has no picture: " + type);
            const bool none = item.value("IsNone", false);
            // Shapes made for one gender are shown on it alone.
            const bool oneGender = type == "HeadShapeItem" || type == "BodyShapeItem";
            std::vector<uint8_t> px;
            for (int g = 0; g < 2; ++g) {
                if (!oneGender || g == 0) {
                    const bool male = oneGender ? Masculine(item) : g == 1;
                    px = studio.Draw(male, kind->focus, [&](HumanConfig& c) { kind->apply(c, address); });
                    if (none) StrikeThrough(px);
                    RoundCorners(px);
                }
                WritePng(characters / (names[g] + ".png"), px);
                ++written;
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("forge_faces: %d pictures in %.1f s (share %d of %d)\n", written, seconds, share.index + 1,
                    share.count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge_faces: %s\n", e.what());
        io::Prefs::Close();
        fs::remove(prefs);
        std::fflush(stderr);
        std::_Exit(1);
    }
    io::Prefs::Close();
    fs::remove(prefs);
    // The renderer's caches outlive main's window; leave without running their destructors.
    std::fflush(stdout);
    std::_Exit(0);
}

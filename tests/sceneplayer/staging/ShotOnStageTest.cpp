/*
 * Plays a one-shot story, written as JSON by the test itself, through SceneLoader and checks it by
 * what lands in the scene and on the screen. SetUp skips the test when the forged clips are
 * absent; the string helpers build the pieces of the shot's component list. The test then steps
 * fixed frames through the shot's four seconds, looking at the cast, the camera and the pixels at
 * three moments, and looks at the cast once more after the story has gone on to the next node. It
 * follows one main camera object, made before the scene plays, while the loaded graph moves it.
 */
#include "../StageFixture.h"

#include "engine/device/Window.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/MenusTypes.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"
#include "storygraph/StageManager.h"

#include <cstdlib>
#include <sstream>

namespace {

/// A shot read from a story file in the forged boutique: three characters acting the forged clips on
/// their marks, the camera moving across them and a faint white overlay, drawn in a hidden window.
class ShotOnStageTest : public ForgedStageTest {
protected:
    void SetUp() override {
        if (!OpenForgedData({"Animations/StandingTalk01.glb", "AssetList.json"}))
            GTEST_SKIP() << "the forged clips are not in " << myData;
        // A catalogue that can't be read counts as empty text, so it skips the test as a missing
        // entry does. GTEST_SKIP returns from SetUp, and the registrations below are then not
        // reached.
        if (io::Path::ReadFile(myData + "/AssetList.json").value_or("").find("StandingTalk01") == std::string::npos)
            GTEST_SKIP() << "the forged clips are not in the catalogue in " << myData;
        RegisterMenusTypes();
        ui::UiRenderer::Install();
    }
    static std::string Floats(std::initializer_list<float> values) {
        std::ostringstream out;
        out << "[";
        // After the bracket tellp() is 1, so the first value gets no comma: {0, 1.05} becomes [0,
        // 1.05].
        for (float v : values) out << (out.tellp() > 1 ? ", " : "") << v;
        out << "]";
        return out.str();
    }
    // Writes w last, while the quaternion constructor takes it first.
    static std::string Rotation(Quat q) { return Floats({q.x, q.y, q.z, q.w}); }
    // Id and clip go into the JSON unescaped, so neither may hold a quote or a backslash.
    static std::string Performer(const char* id, const char* clip, Vec3 at, float yaw, float offset) {
        return std::string(R"({"Type": "SubplotHumanNodeComponent", "mySelectedHumanId": ")") + id +
               R"(", "myAnimAddress": ")" + clip + R"(", "myIdleAddress": "StandingIdle01", "myPosition": )" +
               Floats({at.x, at.y, at.z}) + R"(, "myRotation": )" + Rotation(math::Euler(0, yaw, 0)) +
               R"(, "myAnimEnd": "LOOP", "myBlendInTime": 0.3, "myPlaybackOffset": )" + std::to_string(offset) + "}";
    }
    static std::string Point(Vec3 eye, Vec3 target) {
        return R"({"Type": "SubplotCameraInterpNodeComponent+Point", "pos": )" + Floats({eye.x, eye.y, eye.z}) +
               R"(, "rot": )" + Rotation(math::LookRotation(target - eye)) + "}";
    }
};

} // namespace

TEST_F(ShotOnStageTest, ThreeCharactersActWhileTheCameraMovesAcrossThem) {
    Engine::SetPlaying(true);
    SceneInfo scene = Chapter(SceneInfo::FileLocation::CACHED);
    const Vec3 look(0, 1.05f, 1.8f);
    std::string shot =
        R"({"Type": "SubplotShotNode", "Name": "Shot", "isStartNode": true, "Components": [
            {"Type": "SubplotWaitForTimeNodeComponent", "duration": 4, "myTimeType": "Normal"},)" +
        Performer("Player", "StandingTalk01", {0, 0, 1.7f}, 180, 0) + "," +
        Performer("Lover1", "StandingListen01", {-0.85f, 0, 2.05f}, 160, 0.5f) + "," +
        Performer("Lover2", "StandingShrug01", {0.85f, 0, 2.05f}, 200, 1) + "," +
        R"({"Type": "SubplotCameraInterpNodeComponent", "myFOV": 48, "myPoints": [)" +
        Point({-0.55f, 1.45f, -2.7f}, look) + "," + Point({0, 1.4f, -3.3f}, look) + "," +
        Point({0.55f, 1.45f, -2.7f}, look) + R"(]},
            {"Type": "SubplotOverlayNodeComponent", "myCurve": [[0, 0, 0, 0], [1, 0.35, 0, 0]]}],
         "InPorts": [], "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]})";
    // Only the two lovers get an outfit entry; the player is expected in the cast all the same,
    // which makes three.
    WriteFolder(scene, {{"SN0000/Subset.json", R"({"SetName": "ClothingBoutique", "TimeOfDay": "Dusk",
        "LoverSceneOutfit": [{"Type": "SubsetConfig+SceneOutfit", "Id": "Lover1"},
                             {"Type": "SubsetConfig+SceneOutfit", "Id": "Lover2"}]})"},
                        {"SN0000/Subplot.json", R"({"Nodes": [)" + shot + R"(,
        {"Type": "SubplotShotNode", "Name": "After", "Components": [],
         "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}], "OutPorts": []}],
        "Links": [{"outNode": "Shot", "outportIndex": 0, "inNode": "After", "inportIndex": 0}]})"}});
    ASSERT_TRUE(StageManager::Instance());
    // The story scene's own camera, which the loaded graph's cameras take over.
    Ref<Object> eye = Object::Create("Main Camera");
    eye->AddComponent<gfx::Camera>()->SetMain();
    bool loaded = false;
    Run(SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; }));
    ASSERT_TRUE(loaded);
    Ref<Subhuman> cast = Subhuman::Instance();
    ASSERT_EQ(cast->Humans().size(), 3u);

    std::vector<double> brightness;
    // At 30 frames a second the pictures fall at 9, 60 and 108 frames: 0.3, 2.0 and 3.6 seconds
    // after loading, within the shot's 4.
    for (auto [frames, name] : {std::pair{9, "early"}, std::pair{51, "middle"}, std::pair{48, "late"}}) {
        for (int i = 0; i < frames; ++i) Engine::Frame(1.0 / 30);
        for (const char* id : {"Player", "Lover1", "Lover2"}) EXPECT_TRUE(cast->GetHuman(id)->GetObject().ActiveSelf());
        gfx::Image image = gfx::Graphics::ReadScreen();
        SavePng(image, std::string("staging-shot-") + name);
        double sum = 0;
        // Adds the three colours and skips alpha. The division below counts the alpha bytes too,
        // which scales each picture alike and doesn't change the comparison.
        for (size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
        brightness.push_back(sum / double(image.rgba.size()));
        // The expected point is a quarter of each end point plus half of the middle one: y is 0.5
        // * 1.45 + 0.5 * 1.4 = 1.425 and z is -(0.5 * 2.7 + 0.5 * 3.3) = -3.0. The camera thus
        // bends towards the middle point without reaching it.
        if (std::string(name) == "middle") // half-way along the curve, in front of the three
            EXPECT_NEAR(glm::distance(eye->Position(), Vec3(0, 1.425f, -3.0f)), 0.f, 0.1f);
    }
    EXPECT_GT(brightness[2], brightness[0]); // the overlay whitens the shot as it rises
    // Twenty more frames make 128, about 4.27 seconds, past the wait of 4. The story then stands
    // on After, which has no components, and the performers of the shot are hidden.
    for (int i = 0; i < 20; ++i) Engine::Frame(1.0 / 30);
    for (const char* id : {"Player", "Lover1", "Lover2"}) EXPECT_FALSE(cast->GetHuman(id)->GetObject().ActiveSelf());
    SceneLoader::ClearScene();
    Engine::SetPlaying(false);
}

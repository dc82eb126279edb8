/*
 * Loads forged sets, characters and story chapters, then checks them by object state, by log lines
 * and by the pixels they draw. The tests that stage a set by hand load a Subset from a config, add
 * human configs to a Subhuman, instantiate and then render the humans, move them to the set's
 * marks, and step frames before reading the screen. The chapter tests hand a scene to
 * SceneLoader::PlayScene and follow the story through the StageManager's graphs. The subsystems,
 * the menus and the playing flag are reached through static calls, so the tests that switch
 * playing on switch it off at their end. Frames are stepped by hand at 1/30 second, which lets a
 * wait be counted in frames.
 */
#include "StageFixture.h"

#include "character/human/HumanVirtualTexture.h"
#include "engine/core/Layers.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/render/Texture.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "menus/Menu.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/TriggerCapture.h"
#include "storygraph/StageManager.h"
#include "storygraph/flow/Graph.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

/// The forged sets and the character template from the build's data folder, drawn in a hidden window.
class SetOnStageTest : public ForgedStageTest {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp also keeps the test body from running, so the bodies below can count
        // on the data folder being open and holding both of these files.
        if (!OpenForgedData({"Sets/ClothingBoutique/ClothingBoutique.json", "AssetList.json"}))
            GTEST_SKIP() << "the forged sets are not in " << myData;
    }
};

} // namespace

// Holds the five sets to one shape, because other code addresses their parts by index. The night
// test below, for example, looks up child 5 of the skybox and child 3 of the background cards,
// which needs at least the 8 and 4 children counted here.
TEST_F(SetOnStageTest, TheForgedSetsCarryWhatTheLightingNeeds) {
    for (const char* name : {"ClothingBoutique", "MoorlandRoad", "CornerCafe", "CottageParlour", "HarbourQuay"}) {
        auto asset = Run(AssetLoader::GetAssetTask<TemplateAsset>(name));
        ASSERT_TRUE(asset) << name;
        Ref<Set> set = asset->Root()->GetComponent<Set>();
        Ref<SetLighting> lighting = asset->Root()->GetComponent<SetLighting>();
        // A fatal check, since both components are dereferenced in the lines that follow; the
        // checks on counts are non-fatal, so one run reports all the mismatches of a set.
        ASSERT_TRUE(set && lighting) << name;
        EXPECT_EQ(asset->Root()->Name(), name);
        ASSERT_TRUE(lighting->myEnvironmentLight);
        EXPECT_EQ(lighting->myEnvironmentLight->Type(), gfx::LightType::Directional);
        EXPECT_FALSE(lighting->myAdditionalLights.empty());
        for (auto& l : lighting->myAdditionalLights) EXPECT_TRUE(l) << name;
        EXPECT_EQ(lighting->mySkybox->ChildCount(), 8u);
        EXPECT_EQ(lighting->myBackgroundCard->ChildCount(), 4u);
        // The night intensities form a list parallel to the additional lights, one entry for each
        // light. Adding a light to a set without adding its intensity fails here.
        EXPECT_EQ(lighting->myNightSettings.additionalLightIntensity.size(), lighting->myAdditionalLights.size());
        EXPECT_GT(lighting->myNoonSettings.lightIntensity, lighting->myNightSettings.lightIntensity);
        // Six marks leave room for the tests below, which index marks 0 to 2 without checking the
        // size first.
        EXPECT_EQ(set->CharacterMarks().size(), 6u);
        EXPECT_EQ(set->SetVariants().size(), 2u);
        EXPECT_FALSE(asset->Root()->GetComponentsInChildren<Scenery>(true).empty());
    }
}

TEST_F(SetOnStageTest, ASetThatNothingHoldsGoesWithItsPicturesAndIsBuiltAgainWhenAskedFor) {
    // Takes a fresh census on each call and counts the textures called CafeWall.png. That one
    // picture stands for the whole set: 1 means it is loaded once, 0 means it has been freed, and
    // 2 would mean it was loaded twice.
    auto pictures = [] {
        auto census = gfx::Texture::Census();
        return std::count_if(census.begin(), census.end(),
                             [](const gfx::Texture::Usage& u) { return u.name == "CafeWall.png"; });
    };
    // Declared outside the block so that it outlives the asset handle. A Ref does not keep its
    // object alive; it turns false once the object is destroyed, and that is how the test sees the
    // tree go.
    Ref<Object> tree;
    {
        auto asset = Run(AssetLoader::GetAssetTask<TemplateAsset>("CornerCafe"));
        ASSERT_TRUE(asset && asset->Root());
        tree = asset->Root();
    }
    // Letting go of the handle frees nothing by itself. The picture is still counted until
    // UnloadUnused runs and a frame has passed.
    EXPECT_EQ(pictures(), 1);
    io::Resources::UnloadUnused();
    EXPECT_FALSE(tree) << "the template's tree";
    Engine::Frame(1.0 / 30); // where destroyed objects are freed
    EXPECT_EQ(pictures(), 0) << "and the pictures that only it held";

    // Asking again has to build a whole new tree, not hand back the destroyed one, and must load
    // the picture exactly once.
    auto again = Run(AssetLoader::GetAssetTask<TemplateAsset>("CornerCafe"));
    ASSERT_TRUE(again && again->Root());
    EXPECT_TRUE(again->Root()->GetComponent<Set>());
    EXPECT_EQ(pictures(), 1);
}

// Stages one set by hand at night, then switches the same set to noon and compares the two
// pictures, so nothing but the time of day changes between them.
TEST_F(SetOnStageTest, ABoutiqueAtNightWithThePlayerOnHerMark) {
    Engine::SetPlaying(true);
    auto subset = Run(Subsystem<Subset>::Create());
    auto config = std::make_shared<SubsetConfig>();
    config->SetName = "ClothingBoutique";
    config->TimeOfDay = ETimeOfDay::Night;
    Run(subset->Load(config));
    ASSERT_TRUE(subset->IsSetLoaded());
    ASSERT_TRUE(subset->GetSet());
    const Object& root = subset->GetSet()->GetObject();
    // The time of day shows in which child is active: at night it is the skybox child at index 5
    // and the background card at index 3. Reordering those children in the set would break this.
    EXPECT_TRUE(root.Find("Skybox")->Child(5).ActiveSelf());
    EXPECT_TRUE(root.Find("BackgroundCards")->Child(3).ActiveSelf());

    // The order matters here: the config is added before InstantiateHumans, which builds from the
    // configs, and RenderHumans follows once the humans exist. Only then is the human checked out
    // and moved.
    auto subhuman = Run(Subsystem<Subhuman>::Create());
    auto player = std::make_shared<HumanConfig>();
    player->Init("Player");
    player->PropIsPlayer(true);
    subhuman->AddHumanConfig(player);
    Run(subhuman->InstantiateHumans());
    Run(subhuman->RenderHumans());
    Ref<Human> human = subhuman->CheckoutHuman("Player");
    ASSERT_TRUE(human);
    // GetCharacterMarks gives something that points to the list, so the inner star reaches the
    // list, the index picks the first mark, and the outer star gives the mark's object.
    const Object& mark = *(*subset->GetCharacterMarks())[0];
    human->GetObject().SetPositionAndRotation(mark.Position(), mark.Rotation());

    auto eye = Object::Create("Camera");
    Vec3 at = mark.Position();
    // The offsets are added in world axes and do not turn with the mark. The eye stands 4.2 units
    // away along negative z and looks at a point 1 unit above the mark, so the figure stays near
    // the middle of the picture.
    eye->SetPosition(at + Vec3(0.3f, 1.55f, -4.2f));
    eye->LookAt(at + Vec3(0, 1.0f, 0));
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(46);
    camera->SetMain();
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
    gfx::Image night = gfx::Graphics::ReadScreen();
    SavePng(night, "stage-boutique-night");

    subset->SetTime(ETimeOfDay::Noon, false);
    Engine::Frame(1.0 / 30);
    gfx::Image noon = gfx::Graphics::ReadScreen();
    SavePng(noon, "stage-boutique-noon");
    // Adds red, green and blue but divides by the full byte count, alpha included, so a pure white
    // image gives 255 * 3 / 4 = 191.25 and not 255. That is harmless in a ratio between two
    // images; do not compare the result with a 0 to 255 level.
    auto brightness = [](const gfx::Image& image) {
        double sum = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
        return sum / double(image.rgba.size());
    };
    // The margin of a tenth keeps small differences between two renders from passing as a change
    // of light.
    EXPECT_GT(brightness(noon), brightness(night) * 1.1);
    Engine::SetPlaying(false);
}

// Takes one shot by each capture path and checks the file's number, its size and its alpha
// channel. The shots go to the profile folder, and the data folder must stay untouched.
TEST_F(SetOnStageTest, TheCaptureCameraNumbersItsTransparentShotsInTheProfile) {
    Ref<Human> human = PlayerInTheBoutique();
    ASSERT_TRUE(human);
    const Object& mark = *(*Subset::Instance()->GetCharacterMarks())[0];
    human->GetObject().SetPositionAndRotation(mark.Position(), mark.Rotation());
    auto eye = Object::Create("Capture");
    eye->SetPosition(mark.Position() + Vec3(0, 1.2f, -3.5f));
    eye->LookAt(mark.Position() + Vec3(0, 1.0f, 0));
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(46);
    auto capture = eye->AddComponent<TriggerCapture>();
    capture->layer = "Default"; // the character alone, over nothing
    capture->width = 108;
    capture->height = 192;
    Engine::Frame(1.0 / 30);

    const std::string folder = io::Folders::Profile() + "/Screenshots";
    // Both passes use the same capture component, and the second file must be number 0002. The
    // numbering therefore carries on from one mode to the other and the second shot does not
    // overwrite the first.
    for (bool simple : {true, false}) {
        capture->UseSimple = simple;
        std::string path = capture->TakeShot();
        EXPECT_EQ(path, folder + (simple ? "/Screenshot0001.png" : "/Screenshot0002.png"));
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto shot = io::Png::Decode(bytes);
        ASSERT_TRUE(shot) << path;
        EXPECT_EQ(shot->width, 108);
        int clear = 0, solid = 0;
        // Starts at byte 3 and steps by 4, so it reads alpha alone. Soft edges with values from 1
        // to 254 count as neither clear nor solid, which is why the checks ask for some of each
        // and not for a total.
        for (size_t i = 3; i < shot->rgba.size(); i += 4) {
            clear += shot->rgba[i] == 0;
            solid += shot->rgba[i] == 255;
        }
        EXPECT_GT(clear, 0) << "the set is left out";
        EXPECT_GT(solid, 0) << "the character is in";
    }
    // The layer named on the capture component ends up as the camera's culling mask, which is what
    // leaves the set out of the picture.
    EXPECT_EQ(camera->CullingMask(), layers::Mask(layers::NameToLayer("Default")));
    EXPECT_FALSE(std::filesystem::exists(myData + "/Screenshots")) << "the data folder is read-only";
}

// Plays a zipped chapter whose first node waits 0.2 seconds, and checks that this time does not
// run while the loading screen is up. Without that hold, a story would move on before the player
// could see it.
TEST_F(SetOnStageTest, ADownloadedChapterWaitsBehindTheLoadingScreen) {
    RegisterMenusTypes();
    RegisterMenuTemplates();
    Engine::SetPlaying(true);
    SceneInfo scene = Chapter(SceneInfo::FileLocation::CACHED);
    // The graph is Wait, linked from its port 0 to port 0 of After. After has no components and no
    // way out, so the flow rests there and its name can still be read many frames later.
    WriteZip(scene, {{"SN0000/Subset.json", R"({"SetName": "ClothingBoutique", "TimeOfDay": "Dusk"})"},
                     {"SN0000/Subplot.json", R"({"Nodes": [
        {"Type": "SubplotShotNode", "Name": "Wait", "isStartNode": true,
         "Components": [{"Type": "SubplotWaitForTimeNodeComponent", "duration": 0.2}], "InPorts": [],
         "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotShotNode", "Name": "After", "Components": [],
         "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}], "OutPorts": []}],
        "Links": [{"outNode": "Wait", "outportIndex": 0, "inNode": "After", "inportIndex": 0}]})"}});
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    ASSERT_TRUE(menus && StageManager::Instance());
    // The loading screen goes up before the scene is played, so that the graph starts behind it.
    // Shown later, the timer could already have run.
    menus->ShowLoading(true);
    ASSERT_TRUE(menus->IsLoadingShown());

    bool loaded = false;
    // The callback writes to a local by reference, so loaded must outlive the task; it is read
    // after Run returns.
    Run(SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; }));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(Subhuman::Instance()->GetPlayer());
    // Returns the node of the first live graph, passing over empty entries. With no live graph it
    // returns an empty string, so a comparison fails with a readable message and nothing null is
    // followed.
    auto current = [] {
        for (auto& g : StageManager::Instance()->GetRuntimeGraphs())
            if (g) return g->CurrentNodeName();
        return std::string();
    };
    EXPECT_EQ(current(), "Wait");
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 30);
    EXPECT_EQ(current(), "Wait"); // a second behind the loading screen, and the timer has not run
    menus->HideLoading();
    // Waits for the screen to be gone, with a cap of 30 frames so that a screen that never closes
    // cannot hang the test. The 12 frames after it are 0.4 seconds, twice the node's wait of 0.2.
    for (int i = 0; i < 30 && menus->IsLoadingShown(); ++i) Engine::Frame(1.0 / 30);
    for (int i = 0; i < 12; ++i) Engine::Frame(1.0 / 30);
    EXPECT_EQ(current(), "After");
    SceneLoader::ClearScene();
    Engine::SetPlaying(false);
}

// Checks that the guard against early taps is counted from the moment the line comes into view,
// not from the moment its node starts. A tap aimed at the loading screen must not skip the first
// line.
TEST_F(SetOnStageTest, AFirstLineWaitingForATapTakesItsGuardFromWhenItIsSeen) {
    RegisterMenusTypes();
    RegisterMenuTemplates();
    Engine::SetPlaying(true);
    SceneInfo scene = Chapter(SceneInfo::FileLocation::CACHED);
    WriteZip(scene,
             {{"SN0000/Subset.json", R"({"SetName": "ClothingBoutique"})"}, {"SN0000/Subplot.json", R"({"Nodes": [
        {"Type": "SubplotShotNode", "Name": "Tap", "isStartNode": true,
         "Components": [{"Type": "SubplotWaitForClickNodeComponent", "myPortIndex": 0}], "InPorts": [],
         "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotShotNode", "Name": "After", "Components": [],
         "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}], "OutPorts": []}],
        "Links": [{"outNode": "Tap", "outportIndex": 0, "inNode": "After", "inportIndex": 0}]})"}});
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    ASSERT_TRUE(menus && StageManager::Instance());
    menus->ShowLoading(true);
    bool loaded = false;
    Run(SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; }));
    ASSERT_TRUE(loaded);
    // Long enough for a guard counted from the node's start to have run out, since the tap after
    // 24 more frames below is accepted. The early tap would then go through and the first check
    // would fail.
    for (int i = 0; i < 60; ++i) Engine::Frame(1.0 / 30); // two seconds behind the screen
    menus->HideLoading();
    for (int i = 0; i < 30 && menus->IsLoadingShown(); ++i) Engine::Frame(1.0 / 30);
    auto current = [] {
        for (auto& g : StageManager::Instance()->GetRuntimeGraphs())
            if (g) return g->CurrentNodeName();
        return std::string();
    };
    Vec2 middle(float(device::Screen::Width()) / 2, float(device::Screen::Height()) / 2);
    // Press and release each get a frame of their own, so the engine sees both states. One tap
    // therefore costs two frames.
    auto tap = [&] {
        device::Input::InjectPointerDown(middle);
        Engine::Frame(1.0 / 30);
        device::Input::InjectPointerUp(middle);
        Engine::Frame(1.0 / 30);
    };
    tap(); // at once: the line has only just come into view
    EXPECT_EQ(current(), "Tap");
    // These 24 frames add 0.8 seconds. With the two frames of the first tap, the second press
    // comes about 0.87 seconds after that first press, by which time the guard has to be over.
    for (int i = 0; i < 24; ++i) Engine::Frame(1.0 / 30);
    tap();
    EXPECT_EQ(current(), "After");
    SceneLoader::ClearScene();
    Engine::SetPlaying(false);
}

// Stages the road with its gate variant applied and two characters in place. The picture is saved
// for looking at; the test itself checks that the set loads and that both humans can be checked
// out.
TEST_F(SetOnStageTest, TheMoorlandRoadAtDusk) {
    Engine::SetPlaying(true);
    auto subset = Run(Subsystem<Subset>::Create());
    auto config = std::make_shared<SubsetConfig>();
    config->SetName = "MoorlandRoad";
    config->TimeOfDay = ETimeOfDay::Dusk;
    Run(subset->Load(config));
    ASSERT_TRUE(subset->IsSetLoaded());
    subset->ApplyVariant("Gate", "Open");
    auto subhuman = Run(Subsystem<Subhuman>::Create());
    for (const char* id : {"Player", "Lover1"}) {
        auto c = std::make_shared<HumanConfig>();
        c->Init(id);
        subhuman->AddHumanConfig(c);
    }
    Run(subhuman->InstantiateHumans());
    Run(subhuman->RenderHumans());
    const auto& marks = *subset->GetCharacterMarks();
    // The characters take marks 1 and 2, while the camera below aims from mark 0, which stays
    // empty.
    for (auto [id, mark] : {std::pair{"Player", 1}, std::pair{"Lover1", 2}}) {
        Ref<Human> human = subhuman->CheckoutHuman(id);
        ASSERT_TRUE(human);
        human->GetObject().SetPositionAndRotation(marks[size_t(mark)]->Position(), marks[size_t(mark)]->Rotation());
    }
    Vec3 at = marks[0]->Position();
    auto eye = Object::Create("Camera");
    eye->SetPosition(at + Vec3(0.4f, 1.7f, -5.5f));
    eye->LookAt(at + Vec3(0, 1.1f, 0));
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(50);
    camera->SetMain();
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
    SavePng(gfx::Graphics::ReadScreen(), "stage-moorland-dusk");
    SceneLoader::ClearScene();
    Engine::SetPlaying(false);
}

// Follows three characters through RenderHumans by listening to the log, to prove that memory for
// skins does not pile up with the size of the cast. Afterwards it checks that the shared masks are
// released and that the painted result survives.
TEST_F(SetOnStageTest, EachCharacterOfASceneGivesBackItsSkinBeforeTheNextIsPainted) {
    auto subhuman = Run(Subsystem<Subhuman>::Create());
    const std::pair<const char*, const char*> CAST[] = {
        {"Player", "SkintoneVeryDeep"}, {"Lover1", "SkintoneVeryLight"}, {"Lover2", "SkintoneTan"}};
    for (auto [id, tone] : CAST) {
        auto c = std::make_shared<HumanConfig>();
        c->Init(id);
        c->SkinTone = tone;
        subhuman->AddHumanConfig(c);
    }
    Run(subhuman->InstantiateHumans());
    // Sums over all textures with the name, since several may share it. Zero means that none of
    // them holds GPU storage, whether or not the texture object still exists.
    auto gpuBytesOf = [](const std::string& name) {
        size_t bytes = 0;
        for (const auto& u : gfx::Texture::Census())
            if (u.name == name) bytes += u.gpuBytes;
        return bytes;
    };
    // As each character is baked, the head skins of those baked before it hold no storage.
    std::vector<std::string> skinsBefore;
    std::vector<std::string> stillHeld;
    int bakes = 0;
    // The log line for a bake is the signal to look. At the second bake one earlier skin is
    // checked, at the third two; the skin being baked joins the list after the check. Names are
    // kept and not handles, so the list itself cannot keep a texture alive.
    int hook = Log::AddHook([&](LogLevel, std::string_view text, std::string_view) {
        auto at = text.find("Baking human '");
        if (at == std::string_view::npos) return;
        ++bakes;
        for (const auto& skin : skinsBefore)
            if (gpuBytesOf(skin)) stillHeld.push_back(skin);
        // The marker is 14 characters long, so the id starts at at + 14 and runs to the next
        // quote. In "Baking human 'Lover1'" the quote is found at 20, and 20 - 0 - 14 gives the 6
        // characters of Lover1.
        std::string id(text.substr(at + 14, text.find('\'', at + 14) - at - 14));
        if (Ref<Human> human = subhuman->GetHuman(id))
            skinsBefore.push_back(human->myHumanVirtualTexture->HeadSkinTexture()->Name());
    });
    Run(subhuman->RenderHumans());
    // The hook captures locals by reference, so it has to be removed before they go out of scope.
    Log::RemoveHook(hook);
    EXPECT_EQ(bakes, 3);
    ASSERT_EQ(skinsBefore.size(), 3u);
    // The text after the arrows is evaluated only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(stillHeld.empty()) << stillHeld.front();
    // Once all are painted, the masks they share go as well; what they were painted with stays on them.
    Ref<Human> deep = subhuman->GetHuman("Player"), light = subhuman->GetHuman("Lover1");
    for (const auto& t : {deep->myHumanVirtualTexture->myHeadMask01, deep->myHumanVirtualTexture->myBodyMask})
        if (t) EXPECT_EQ(gpuBytesOf(t->Name()), 0u) << t->Name();
    auto brightness = [](gfx::Image image) {
        double sum = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
        return sum / double(image.rgba.size());
    };
    // Read after the masks have lost their storage, so this also shows that the finished head
    // textures do not depend on them. The lighter head must be at least 1.3 times as bright, which
    // fails if both were painted with one tone.
    double deepHead = brightness(deep->myHumanVirtualTexture->VirtualHeadTexture()->ReadPixels());
    double lightHead = brightness(light->myHumanVirtualTexture->VirtualHeadTexture()->ReadPixels());
    EXPECT_GT(lightHead, deepHead * 1.3);
}

// Plays one chapter twice, from the plain folder and then from a cached archive, and expects the
// same progress steps, loading text and populated scene from both.
TEST_F(SetOnStageTest, TheFirstBuiltInChapterPlaysFromItsFolderAndAsACachedArchive) {
    SceneInfo local("SR0000", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL);
    std::string zip = myData + "/backend/files/SR0000/BK0000/CH0000.zip";
    if (!std::filesystem::exists(local.GetScenePath(true) + "/Subplot.json") || !std::filesystem::exists(zip))
        GTEST_SKIP() << "the first book is not in " << myData;
    SceneInfo cached = local;
    cached.location = SceneInfo::FileLocation::CACHED;
    // copy_file does not create missing folders, and without options it throws if the target
    // exists, so the folder is made first and the cache must not hold this archive yet.
    std::filesystem::create_directories(cached.GetBookPath(true));
    std::filesystem::copy_file(zip, cached.GetChapterPath(true) + ".zip");

    AddMainCamera();
    std::vector<float> steps;
    int listener = SceneLoader::AddProgressCallback([&](float p, const std::string&) { steps.push_back(p); });
    for (const SceneInfo& scene : {local, cached}) {
        // The second pass has to start from nothing: the scene is cleared, a frame lets that
        // settle, and the steps and the log are emptied. Otherwise the single graph start expected
        // below would count both passes.
        SceneLoader::ClearScene();
        Engine::Frame(1.0 / 30);
        steps.clear();
        myLog.clear();
        bool loaded = false;
        Run(SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; }));
        EXPECT_TRUE(loaded) << scene.ToString() << int(scene.location);
        // The exact sequence is compared, so a step that is repeated, skipped or out of order
        // fails.
        EXPECT_EQ(steps, (std::vector<float>{0, 5, 10, 15, 20, 25, 30, 90}));
        EXPECT_EQ(Logged("[StageManager] [StartGraphs] Starting graphs"), 1);
        EXPECT_EQ(Subset::Instance()->GetLoadingText(), "Greyfen. The road ends where the moor begins.");
        EXPECT_TRUE(Subset::Instance()->GetSet());
        EXPECT_TRUE(Subhuman::Instance()->GetPlayer());
        ASSERT_TRUE(Subplot::Instance()->Graph());
        EXPECT_FALSE(Subplot::Instance()->Graph()->GetNodes().empty());
        // Story components that this build does not have yet are left out, and the scene plays.
        for (auto& [level, text] : myLog)
            if (text.find("is no longer valid") == std::string::npos) EXPECT_NE(level, LogLevel::Error) << text;
    }
    // The listener writes into steps by reference and must be gone before that vector is.
    SceneLoader::RemoveProgressCallback(listener);
    SceneLoader::ClearScene();
}

// Builds the cast once and puts it through all five sets at three times of day, measuring how
// light the picture is. Fifteen pictures are saved when it runs to the end.
TEST_F(SetOnStageTest, EverySetAtNoonDuskAndNightWithThreeOnItsMarksFromTheOpeningView) {
    Engine::SetPlaying(true);
    auto subhuman = Run(Subsystem<Subhuman>::Create());
    for (const char* id : {"Player", "Ines", "Hollis"}) {
        auto config = std::make_shared<HumanConfig>();
        config->Init(id);
        // These shapes are set before the config is added, ahead of the instantiation that reads
        // it.
        if (std::string(id) == "Hollis") {
            config->BodyShape = "MaleBody01";
            config->HeadShape = "MaleHeadShape01";
        }
        subhuman->AddHumanConfig(config);
    }
    Run(subhuman->InstantiateHumans());
    Run(subhuman->RenderHumans());
    // The book player's opening view, until a story's camera moves it.
    auto eye = Object::Create("Camera");
    eye->SetPosition({0, 1.5f, -2.4f});
    eye->LookAt({0, 0.6f, 1.9f});
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(50);
    camera->SetBackground(Color(0, 0, 0, 1));
    camera->SetMain();
    // Mean brightness (0..255) of the band between the head room and the text box.
    auto brightness = [](const gfx::Image& image) {
        double sum = 0;
        size_t n = 0;
        // For an image 960 pixels high this covers rows 120 to 719. The three colour weights below
        // add up to 1, so a white band gives 255 and the result can be held against a fixed level.
        for (int y = image.height / 8; y < image.height * 3 / 4; ++y)
            for (int x = 0; x < image.width; ++x, ++n) {
                const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            }
        return sum / double(n);
    };
    for (const char* name : {"ClothingBoutique", "MoorlandRoad", "CornerCafe", "CottageParlour", "HarbourQuay"}) {
        SCOPED_TRACE(name);
        // The old Subset goes before a new one is created, so each set starts without the last
        // one's state. The Subhuman is kept, which spares painting the cast again.
        Subsystem<Subset>::Destroy();
        auto subset = Run(Subsystem<Subset>::Create());
        auto config = std::make_shared<SubsetConfig>();
        config->SetName = name;
        config->TimeOfDay = ETimeOfDay::Noon;
        Run(subset->Load(config));
        ASSERT_TRUE(subset->IsSetLoaded());
        const auto& marks = *subset->GetCharacterMarks();
        int i = 0;
        for (const char* id : {"Player", "Ines", "Hollis"}) {
            Ref<Human> human = subhuman->CheckoutHuman(id);
            human->GetObject().SetPositionAndRotation(marks[size_t(i)]->Position(), marks[size_t(i)]->Rotation());
            ++i;
        }
        double noon = 0;
        // Noon has to come first: it fills the value that dusk and night are compared with. Were
        // dusk first, it would be compared with 0 and fail.
        for (ETimeOfDay time : {ETimeOfDay::Noon, ETimeOfDay::Dusk, ETimeOfDay::Night}) {
            subset->SetTime(time, false);
            for (int f = 0; f < 3; ++f) Engine::Frame(1.0 / 30);
            gfx::Image shot = gfx::Graphics::ReadScreen();
            SavePng(shot, std::string("set-") + name + "-" + Enums::Name(time));
            double light = brightness(shot);
            if (time == ETimeOfDay::Noon) noon = light;
            else EXPECT_LT(light, noon) << Enums::Name(time) << " is no darker than noon";
            // Night is dark, but the set and the cast still read.
            EXPECT_GT(light, 28) << Enums::Name(time) << " is too dark to read";
        }
    }
    Engine::SetPlaying(false);
}

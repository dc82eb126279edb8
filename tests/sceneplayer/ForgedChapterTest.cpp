/*
 * Plays a chapter from the forged data folder through the real scene loader and checks that its
 * story starts and then holds on its first line. The fixture opens the data, the test registers
 * the menu types and templates and adds a camera, and only then is the scene loaded. Afterwards
 * the log is searched, so an error that did not stop the load still fails the test.
 */
#include "StageFixture.h"
#include "engine/device/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/ResourceLoaders.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/Menu.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "storygraph/StageManager.h"
#include "storygraph/flow/Graph.h"

#include <cstdlib>

namespace {

/// The built-in chapter that the book forge writes, played from the build's data folder.
class ForgedChapterTest : public ForgedStageTest {
protected:
    void SetUp() override {
        // Both files must be found, or the test is skipped rather than failed; a skip in SetUp
        // also keeps the test body from running.
        if (!OpenForgedData({"Content/SR0000/BK0000/CH0000/SN0000/Subplot.json", "AssetList.json"}))
            GTEST_SKIP() << "the forged chapters are not in " << myData;
    }
};

TEST_F(ForgedChapterTest, TheBuiltInChapterLoadsAndWaitsOnItsFirstLine) {
    RegisterMenusTypes();
    RegisterMenuTemplates();
    Engine::SetPlaying(true);
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    ASSERT_TRUE(menus && StageManager::Instance());
    AddMainCamera();
    bool loaded = false;
    SceneInfo scene("SR0000", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL);
    Run(SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; }));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Logged("[StageManager] [StartGraphs] Starting graphs"), 1);
    // Every component class the forge wrote is known, the music one once the audio component exists.
    EXPECT_EQ(Logged("no longer valid"), Logged("Subplot component SubplotAudioNodeComponent is no longer valid"));
    ASSERT_TRUE(Subhuman::Instance()->GetCachedHumanConfig("Maud"));
    ASSERT_TRUE(Subset::Instance()->Config());
    EXPECT_EQ(Subset::Instance()->Config()->SetName, "MoorlandRoad");
    ASSERT_TRUE(Subset::Instance()->Config()->LoadingText);
    // The list of running graphs can hold empty references, so the first live one is asked; with
    // none alive the name is empty and the comparison fails cleanly.
    auto current = [] {
        for (auto& g : StageManager::Instance()->GetRuntimeGraphs())
            if (g) return g->CurrentNodeName();
        return std::string();
    };
    EXPECT_EQ(current(), "Line1");
    menus->HideLoading();
    // 90 frames at 30 a second are three seconds in which the story must not move on by itself.
    for (int i = 0; i < 90; ++i) Engine::Frame(1.0 / 30);
    EXPECT_EQ(current(), "Line1") << "the first line waits for a tap";
    for (auto& [level, text] : myLog)
        // The settings service is not part of this fixture.
        if (level == LogLevel::Error && text.find("SubplotAudioNodeComponent") == std::string::npos &&
            !text.starts_with("[BuildSettings]"))
            ADD_FAILURE() << text;
    SceneLoader::ClearScene();
    Engine::SetPlaying(false);
}

} // namespace

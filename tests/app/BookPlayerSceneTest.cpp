// The book player as the player reaches it: the whole game started on a backend of its own, the first
// built-in book played, and the chapter's first shot drawn at a phone's and a tablet's size.
#include "app/App.h"
#include "backend/Client.h"
#include "books/BookManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "menus/Menu.h"
#include "online/standins/OnlineConfig.h"
#include "sceneplayer/Subset.h"
#include "shell/app/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Size {
    int width, height;
};

class BookPlayerSceneTest : public ::testing::TestWithParam<Size> {
protected:
    fs::path dir;

    // Starts the whole game for one size. Wiping the folder gives each run a new profile and
    // backend. The null check on HV_DATA comes before the path is built from it, and a data folder
    // without the sets skips the test before App::Start. GoogleTest still calls TearDown after a
    // skip, so App::Stop also runs when nothing was started.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hv-bookplayer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        if (!fs::exists(fs::path(data) / "Sets/ClothingBoutique/ClothingBoutique.json"))
            GTEST_SKIP() << "the forged sets are not in " << data;
        AppOptions options;
        options.profile = (dir / "profile").string();
        options.backend = (dir / "backend").string();
        options.data = data;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.conditions = {{"ad", "none"}};
        options.seed = 7;
        ASSERT_EQ(App::Start(options), "");
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && !GameManager::Instance()->FirstLoad(); }, 30));
    }
    void TearDown() override {
        App::Stop();
        fs::remove_all(dir);
    }
    // Steps the game at 30 frames per second of game time, so the default 20 seconds is at most
    // 600 frames, however long they really take. Answers are drained before each frame so that the
    // frame can act on them, and the short sleep gives other threads real time to work. done() can
    // run twice in a pass and must not change anything.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        for (int i = 0; i < int(seconds * 30); ++i) {
            if (done()) return true;
            if (auto* c = OnlineConfig::Client()) c->Drain();
            Engine::Frame(1.0 / 30);
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
};

} // namespace

TEST_P(BookPlayerSceneTest, TheFirstShotShowsTheSetWithItsMarksInView) {
    auto books = BookManager::Instance()->GetLocalBooks();
    ASSERT_TRUE(RunUntil([&] { return books.IsDone(); }));
    ASSERT_FALSE(books.Result().empty());
    BookManager::Instance()->PlayBook(books.Result().front(), 0, 0);
    // The scene's name changes the condition only in part: the set must also be loaded and the
    // loading screen gone, or the picture read below could be of something else. Both instances
    // are tested for null before use.
    ASSERT_TRUE(RunUntil(
        [] {
            Ref<Subset> subset = Subset::Instance();
            auto menus = Menu::MenuManager::Instance();
            return SceneManager::ActiveScene().Name() == GameManager::BOOKPLAYER && subset && subset->IsSetLoaded() &&
                   menus && !menus->IsLoadingShown();
        },
        40))
        << "the book player did not come up";
    for (int i = 0; i < 5; ++i) Engine::Frame(1.0 / 30);

    Ref<gfx::Camera> camera = gfx::Camera::Main();
    ASSERT_TRUE(camera) << "the scene has no main camera for the story's shots to move";
    EXPECT_FALSE(camera->Orthographic());
    EXPECT_EQ(camera->CullingMask() & layers::Mask(layers::UI), 0u) << "the screens draw over the picture";
    // Everyone on the set's front marks is seen head to toe.
    const auto* marks = Subset::Instance()->GetCharacterMarks();
    // Stops the test before the loop indexes three marks through a null or shorter list.
    ASSERT_TRUE(marks && marks->size() >= 3);
    for (size_t i = 0; i < 3; ++i)
        for (float up : {0.f, 1.8f}) {
            // Projects two points for each mark, the floor and 1.8 above it. A positive z puts the
            // point in front of the camera, which x and y within the picture would not prove
            // alone.
            Vec3 at = camera->WorldToScreen((*marks)[i]->Position() + Vec3(0, up, 0));
            EXPECT_GT(at.z, 0) << "mark " << i;
            EXPECT_GT(at.x, 0) << "mark " << i;
            EXPECT_LT(at.x, float(camera->PixelWidth())) << "mark " << i;
            EXPECT_GT(at.y, 0) << "mark " << i;
            EXPECT_LT(at.y, float(camera->PixelHeight())) << "mark " << i;
        }

    // The picture between the HUD and the bubble is the set, not the clear colour.
    gfx::Image shot = gfx::Graphics::ReadScreen();
    ASSERT_EQ(shot.width, GetParam().width);
    std::string name = "bookplayer-" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png";
    // The picture is left in the working directory for a person to look at. A failed encode only
    // leaves the file out and does not fail the test.
    if (auto png = io::Png::Encode(shot.width, shot.height, shot.rgba, false))
        std::ofstream(name, std::ios::binary) << *png;
    int lit = 0, all = 0;
    // Takes the rows from an eighth to half of the height: 120 to 479 at 540x960, which is 360
    // rows of 540, or 194400 pixels.
    for (int y = shot.height / 8; y < shot.height / 2; ++y)
        for (int x = 0; x < shot.width; ++x, ++all) {
            const uint8_t* p = &shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4];
            // Adds one when red, green and blue sum to more than 30, so (10, 10, 10) still counts
            // as dark. Alpha is ignored.
            lit += p[0] + p[1] + p[2] > 30;
        }
    EXPECT_GT(lit, all * 3 / 4) << "lit pixels " << lit << " of " << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BookPlayerSceneTest, ::testing::Values(Size{540, 960}, Size{768, 1024}),
                         [](const auto& info) {
                             // Names the cases 540x960 and 768x1024 instead of by index.
                             // GoogleTest takes only letters, digits and underscores here.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

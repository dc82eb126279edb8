/*
 * Tests the asset cache with fake texture and sprite types whose loaders copy the file's bytes, so
 * no real decoding is needed. The fixture writes a small data folder, points the engine at it and
 * registers one loader that works in a single step and one that prepares and then finishes. Assets
 * are asked for by path without extension, and the requested type chooses the loader. Asynchronous
 * loads advance through engine frames, so tests run frames until a task is done. Pointer equality
 * tells a cached asset from a freshly loaded one.
 */
#include "IoFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Jobs.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"

#include <atomic>
#include <thread>

using io::Resources;

namespace {

struct FakeTexture {
    std::string bytes;
};
struct FakeSprite {
    std::string bytes;
    // Carried over from the prepare step, so a test can tell which thread did that work.
    std::thread::id preparedOn;
};
struct Decoded {
    std::string bytes;
    std::thread::id thread;
};

// Atomic because the prepare step that raises it can run on a worker thread.
std::atomic<int> spritePrepares{0};

class ResourcesTest : public ::testing::Test {
protected:
    TempFolder data;
    void SetUp() override {
        ASSERT_TRUE(io::Path::MakeFolders(data / "Textures"));
        ASSERT_TRUE(io::Path::MakeFolders(data / "Books"));
        WriteText(data / "Textures/Hair.png", "png bytes");
        WriteText(data / "Books/Intro.json", R"({"title": "Intro"})");
        WriteText(data / "Books/blob.dat", "raw");
        ASSERT_TRUE(io::Folders::SetData(data.Path()));
        Resources::Clear();
        spritePrepares = 0;
        Resources::Register<FakeTexture>({".png", ".jpg"}, [](const std::string& file) {
            // A chosen file name makes the loader throw, which lets a test see that the exception
            // stays inside Load.
            if (io::Path::FileName(file) == "Broken.png") throw std::runtime_error("bad pixels");
            return std::make_shared<FakeTexture>(FakeTexture{io::Path::ReadFile(file).value()});
        });
        // The first function reads the file into a Decoded, and the second builds the sprite from
        // it. Both this type and the texture accept .png, so one file can yield two separate
        // assets.
        Resources::Register<FakeSprite, Decoded>(
            {".png"},
            [](const std::string& file) {
                ++spritePrepares;
                return std::make_shared<Decoded>(Decoded{io::Path::ReadFile(file).value(), std::this_thread::get_id()});
            },
            [](Decoded& d) { return std::make_shared<FakeSprite>(FakeSprite{d.bytes, d.thread}); });
    }
    void TearDown() override { Resources::Clear(); }

    template <typename T>
    static T Await(Task<T>& task) {
        // Gives up after 2000 frames instead of hanging. The 1 ms sleep leaves workers time to
        // finish, since frames alone could run through faster than a load.
        for (int i = 0; i < 2000 && !task.IsDone(); ++i) {
            Engine::Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.Result();
    }
};

} // namespace

TEST_F(ResourcesTest, OneFileServesEachTypeByPathWithoutExtension) {
    auto texture = Resources::Load<FakeTexture>("Textures/Hair");
    // The leading and doubled slashes are cleaned away, so differently written paths meet in one
    // cache entry.
    auto sprite = Resources::Load<FakeSprite>("/Textures//Hair");
    ASSERT_TRUE(texture && sprite);
    EXPECT_EQ(texture->bytes, "png bytes");
    EXPECT_EQ(sprite->bytes, "png bytes");
    EXPECT_EQ(Resources::Load<FakeTexture>("Textures/Hair/"), texture) << "cached, one instance";
    EXPECT_EQ(Resources::Locate<FakeTexture>("Textures/Hair"), data / "Textures/Hair.png");

    EXPECT_EQ(Resources::Load<FakeTexture>("Textures/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<FakeTexture>("../Textures/Hair"), nullptr);
    EXPECT_EQ(Resources::Load<FakeTexture>("Books/Intro"), nullptr) << "no .png or .jpg of that name";
    EXPECT_EQ(Resources::Load<int>("Textures/Hair"), nullptr) << "a type without a loader";
    WriteText(data / "Textures/Broken.png", "x");
    EXPECT_EQ(Resources::Load<FakeTexture>("Textures/Broken"), nullptr) << "a throwing loader is logged, not thrown";

    EXPECT_EQ(Resources::Load<io::TextAsset>("Books/Intro")->text, R"({"title": "Intro"})");
    EXPECT_EQ(Resources::Load<io::BytesAsset>("Books/blob")->bytes, "raw");
}

TEST_F(ResourcesTest, AsyncLoadsShareWorkAndCanBeForced) {
    auto first = Resources::LoadAsync<FakeSprite>("Textures/Hair");
    // Asked for while the first load is still under way, so it joins that load; the prepare count
    // of 1 below proves it.
    auto second = Resources::LoadAsync<FakeSprite>("Textures/Hair");
    auto a = Await(first);
    auto b = Await(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(spritePrepares, 1);
    // Checked just when there are workers, as without them no other thread could do the decoding.
    if (Jobs::WorkerCount() > 0) EXPECT_NE(a->preparedOn, std::this_thread::get_id()) << "decoded on a worker";

    Resources::Clear();
    auto pending = Resources::LoadAsync<FakeSprite>("Textures/Hair");
    EXPECT_TRUE(Resources::IsPending<FakeSprite>("Textures/Hair"));
    // Completes the load without running a frame. The waiting task then yields the same sprite,
    // and the count of 2 is one prepare before Clear and one after it, so forcing did not decode
    // twice.
    auto forced = Resources::FinishPending<FakeSprite>("Textures/Hair");
    ASSERT_TRUE(forced);
    EXPECT_FALSE(Resources::IsPending<FakeSprite>("Textures/Hair"));
    EXPECT_TRUE(Resources::IsLoaded<FakeSprite>("Textures/Hair"));
    EXPECT_EQ(Await(pending), forced);
    EXPECT_EQ(spritePrepares, 2);

    auto absent = Resources::LoadAsync<FakeSprite>("Textures/Nothing");
    EXPECT_EQ(Await(absent), nullptr);
    auto mainOnly = Resources::LoadAsync<FakeTexture>("Textures/Hair");
    EXPECT_EQ(Await(mainOnly)->bytes, "png bytes");
}

TEST_F(ResourcesTest, ARestartForgetsTheCacheAndTheLoadsItCutShort) {
    // Holding the old texture keeps its address in use, so the reloaded one cannot happen to get
    // the same pointer and spoil the comparison below.
    auto held = Resources::Load<FakeTexture>("Textures/Hair");
    WriteText(data / "Textures/Skin.png", "skin bytes");
    auto cut = Resources::LoadAsync<FakeTexture>("Textures/Skin"); // waits for the next frame's task phase
    ASSERT_TRUE(Resources::IsPending<FakeTexture>("Textures/Skin"));
    Engine::Restart();
    EXPECT_FALSE(Resources::IsLoaded<FakeTexture>("Textures/Hair"));
    EXPECT_FALSE(Resources::IsPending<FakeTexture>("Textures/Skin"));
    EXPECT_NE(Resources::Load<FakeTexture>("Textures/Hair"), held) << "the loaders stay registered";
    auto again = Resources::LoadAsync<FakeTexture>("Textures/Skin");
    // Five frames are enough for a normal load; one that still waited on the interrupted load
    // would run out of them.
    for (int i = 0; i < 5 && !again.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(again.IsDone()) << "a load that the shutdown cut short does not hold up the next run's";
    EXPECT_EQ(again.Result()->bytes, "skin bytes");
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatHoldersHold) {
    auto held = Resources::Load<FakeTexture>("Textures/Hair");
    // The results of this load and the next are dropped at once, leaving the cache as their sole
    // owner.
    Resources::Load<FakeSprite>("Textures/Hair");
    Resources::Load<io::TextAsset>("Books/Intro");
    auto list = Resources::List();
    ASSERT_EQ(list.size(), 3u);
    // Listed first although it was loaded last, so the list does not follow the order of loading.
    EXPECT_EQ(list[0].path, "Books/Intro");

    // The sprite and the text go; the texture stays because of the local pointer.
    EXPECT_EQ(Resources::UnloadUnused(), 2u);
    list = Resources::List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "Textures/Hair");
    EXPECT_NE(list[0].type.find("FakeTexture"), std::string::npos) << list[0].type;
    // The cache's own reference is left out of the count, so 1 stands for the local pointer alone.
    EXPECT_EQ(list[0].owners, 1);

    Resources::Clear();
    EXPECT_EQ(held->bytes, "png bytes") << "the holder keeps its asset";
    EXPECT_NE(Resources::Load<FakeTexture>("Textures/Hair"), held) << "a fresh load after the cache let go";
}

// Scene change after scene change, the game stays the same size: the lead book is opened and left for
// the library again and again, and at the library each time the objects, the textures and their bytes
// are what they were after the first rounds. The rounds are HV_SCENE_CHANGES scene changes (two a
// round; 12 by default, 100 for the long run).

#include "DrivenGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

namespace {

/// What the process has allocated and not freed, in MiB: its own objects and the software renderer's
/// textures and buffers alike. Unlike the resident size, it does not depend on when the allocator
/// gives freed pages back.
double AllocatedMiB() {
#ifdef __GLIBC__
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
#else
    return 0;
#endif
}

struct Sizes {
    long objects = 0, textures = 0;
    double textureMiB = 0, allocatedMiB = 0;
};

class SceneChanges : public ::testing::Test, protected DrivenGame {
protected:
    void SetUp() override {
        NewFolder("scene-changes");
        Start({"--seed", "1"});
    }
    void TearDown() override { Stop(); }

    void StepUntilLoaded() {
        for (int i = 0; i < 40 && Ask(R"({"do":"screen"})").value("loading", true); ++i) Step(0.5, true);
        Step(2, true);
    }
    /// The library to the book player: the book's page, Play, no ad.
    void IntoTheBook() {
        ASSERT_TRUE(Press("SR0001BK0000")) << "the lead book in the library";
        Step(2, true);
        ASSERT_TRUE(Press("OnPlayBookButton"));
        Step(2, true);
        if (Press("cancel")) Step(1, true);
        StepUntilLoaded();
        ASSERT_EQ(Ask(R"({"do":"screen"})")["scene"], "BookPlayer");
        Tap(270, 300); // a line or two on stage
        Step(1.5, true);
    }
    void BackToTheLibrary() {
        ASSERT_TRUE(Press("OpenOptionsMenu"));
        Step(1, true);
        ASSERT_TRUE(Press("GoToMainMenu"));
        StepUntilLoaded();
        ASSERT_EQ(Ask(R"({"do":"screen"})")["scene"], "MainMenu");
    }
    Sizes Measure() {
        Json stats = Ask(R"({"do":"stats"})");
        return {stats["objects"].get<long>(), stats["textures"].get<long>(), stats["texture_mb"].get<double>(),
                AllocatedMiB()};
    }
};

TEST_F(SceneChanges, ObjectsTexturesAndMemoryLevelOff) {
    const char* asked = std::getenv("HV_SCENE_CHANGES");
    const int rounds = std::max(4, (asked ? std::atoi(asked) : 12) / 2);
    FirstRun();
    Tap(315, 922); // the library
    Step(2, true);
    Errors(); // from the library on, nothing may be logged as an error

    // Two rounds fill what is kept for good (fonts, shaders, the catalogue, the character template).
    Sizes settled;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(IntoTheBook());
        ASSERT_NO_FATAL_FAILURE(BackToTheLibrary());
        Step(2, true); // the book's last objects go
        Sizes now = Measure();
        if (round == 1) settled = now;
        if (round < 2) continue;
        std::string at = fmt::format("after {} scene changes", 2 * (round + 1));
        EXPECT_EQ(now.objects, settled.objects) << at;
        EXPECT_EQ(now.textures, settled.textures) << at;
        EXPECT_NEAR(now.textureMiB, settled.textureMiB, 0.01) << at;
        // The memory allocated is printed, not checked: at the library it lies anywhere between the
        // library's own and the book's, by how much of the book has been handed back yet.
        fmt::print("{:3} scene changes: {} objects, {} textures ({:.1f} MiB), {:.1f} MiB allocated\n", 2 * (round + 1),
                   now.objects, now.textures, now.textureMiB, now.allocatedMiB);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

} // namespace

/*
 * Tests the preference store from its typed entries to its behaviour on a full disk, a damaged
 * file and a killed process. Setters change values in memory and mark the store dirty; a commit at
 * the end of a frame, a flush or a close puts them on disk. Tests therefore count commits, or
 * close and reopen the file to see what was really stored. The store is static state shared by the
 * whole process, so an Open is paired with a Close before another file is used.
 */
#include "FullDisk.h"
#include "IoFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using io::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Must be declared before the file path, whose initializer reads it.
    TempFolder folder;
    std::string file = folder / Prefs::FILE_NAME;
    void SetUp() override { ASSERT_TRUE(Prefs::Open(file)); }
    void TearDown() override { Prefs::Close(); }
    // Closing first forces later reads to come from the file and not from values still in memory.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file));
    }
};

} // namespace

TEST_F(PrefsTest, TypedEntriesSurviveCloseAndReopen) {
    EXPECT_EQ(Prefs::GetInt("Tickets"), 0);
    EXPECT_EQ(Prefs::GetFloat("MUSIC"), 0.f);
    EXPECT_EQ(Prefs::GetString("LANGUAGE"), "");
    EXPECT_EQ(Prefs::GetInt("Tickets", 7), 7);

    Prefs::SetInt("Tickets", -42);
    Prefs::SetFloat("MUSIC", 0.3f);
    // The length of 12 counts 3 letters, the zero byte, 4 letters, a space and the 3 bytes of the
    // check mark, so the text is stored past its embedded zero.
    Prefs::SetString("LANGUAGE", std::string("Eng\0lish \xE2\x9C\x93", 12));
    Prefs::SetInt("gone", 1);
    Prefs::Save();
    Prefs::CommitFrame();
    // "gone" is already on disk through the commit above, so this deletion has to reach the file
    // too. Neither it nor the next line is followed by a Save; closing the store must write both.
    Prefs::DeleteKey("gone");
    Prefs::SetString("unsaved", "written at close");
    Reopen();

    EXPECT_EQ(Prefs::GetInt("Tickets"), -42);
    EXPECT_EQ(Prefs::GetFloat("MUSIC"), 0.3f);
    EXPECT_EQ(Prefs::GetString("LANGUAGE"), std::string("Eng\0lish \xE2\x9C\x93", 12));
    EXPECT_EQ(Prefs::GetString("unsaved"), "written at close");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::KindOf("MUSIC"), Prefs::Kind::Float);
    EXPECT_EQ(Prefs::GetInt("MUSIC"), 0) << "another kind reads as absent";
    // Keys come back in byte order, where capitals sort before small letters.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"LANGUAGE", "MUSIC", "Tickets", "unsaved"}));

    Prefs::DeleteAll();
    // Set after DeleteAll with no commit between them, so the store must keep the order of the
    // two: the old keys vanish and this one stays.
    Prefs::SetInt("after", 1);
    Reopen();
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(PrefsTest, OneTransactionPerFrameAndOnlyWhenAsked) {
    // Commits are compared with this starting count, so whatever opening the store has added does
    // not matter.
    uint64_t before = Prefs::CommitCount();
    for (int i = 0; i < 1000; ++i) {
        Prefs::SetInt("loop", i);
        Prefs::Save();
    }
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Prefs::CommitCount(), before) << "no disk write before the frame ends";
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(Prefs::CommitCount(), before + 1);
    EXPECT_FALSE(Prefs::IsDirty());

    Engine::Frame(1.0 / 30);
    Prefs::SetInt("loop", 999); // unchanged value: nothing to write
    Prefs::Save();
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(Prefs::CommitCount(), before + 1);

    Prefs::SetInt("paused", 1);
    Engine::SetPaused(true);
    EXPECT_EQ(Prefs::CommitCount(), before + 2) << "pause flushes at once";
    Engine::SetPaused(false);

    bool done = false, ok = false;
    // A lambda coroutine reads its captures from the lambda object, so this variable must outlive
    // the task started from it.
    auto waiting = [&]() -> Task<> {
        ok = co_await Prefs::SaveAndWait();
        done = true;
    };
    Prefs::SetInt("bought", 1);
    auto task = waiting();
    EXPECT_FALSE(done);
    // The frame limit turns a save that is not answered into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 3 && !done; ++i) Engine::Frame(1.0 / 30);
    EXPECT_TRUE(done && ok);
    EXPECT_EQ(Prefs::CommitCount(), before + 3);

    Prefs::SetInt("quit", 1);
    Engine::Quit();
    EXPECT_EQ(Prefs::CommitCount(), before + 4) << "quit flushes at once";
}

TEST_F(PrefsTest, AFullDiskKeepsTheChangesAndStoresThemByItselfOnceThereIsRoom) {
    std::vector<bool> told;
    int listener = Prefs::FailingChanged().Add([&](bool failing) { told.push_back(failing); });
    Prefs::SetInt("gems", 500);
    ASSERT_TRUE(Prefs::FlushNow());
    const std::string big(1 << 20, 'x'); // more than the journal holds already
    {
        // The shortage lasts for this block; when it closes, the store has room again and must
        // recover.
        FullDisk full;
        Prefs::SetInt("gems", 580);
        Prefs::SetString("closet", big);
        EXPECT_FALSE(Prefs::FlushNow());
        EXPECT_TRUE(Prefs::IsFailing() && Prefs::IsDirty());
        EXPECT_FALSE(Prefs::FlushNow()) << "a second failure is no news";

        // Within the pause an asked save is answered at once, without a try.
        bool done = false, ok = true;
        auto waiting = [&]() -> Task<> {
            ok = co_await Prefs::SaveAndWait();
            done = true;
        };
        auto task = waiting();
        for (int i = 0; i < 3 && !done; ++i) Engine::Frame(1.0 / 30);
        EXPECT_TRUE(done && !ok);
        Engine::Frame(30); // past the longest pause: tried again, still no room
        EXPECT_TRUE(Prefs::IsFailing());
    }
    EXPECT_EQ(Prefs::GetInt("gems"), 580) << "what the disk could not take is still there";
    // Nothing calls Save here. Long frames of 20 seconds carry the clock past the retry pause, and
    // the loop ends as soon as the store is no longer dirty.
    for (int i = 0; i < 3 && Prefs::IsDirty(); ++i) Engine::Frame(20); // nobody asks: it tries by itself
    EXPECT_FALSE(Prefs::IsFailing() || Prefs::IsDirty());
    // Several tries failed in between, but listeners hear of changes alone: one true when failing
    // began and one false when it ended.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The listener refers to a local vector, so it has to be removed before that vector goes out
    // of scope.
    Prefs::FailingChanged().Remove(listener);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("gems"), 580);
    EXPECT_EQ(Prefs::GetString("closet"), big);
}

TEST(Prefs, DamagedFileIsSetAsideUntouchedAndANewStoreStarts) {
    TempFolder folder;
    std::string file = folder / Prefs::FILE_NAME;
    std::string garbage = "this is not a database, but a player's file that we must keep\n";
    garbage += std::string(5000, '\x5a');
    WriteText(file, garbage);

    std::string error;
    ASSERT_TRUE(Prefs::Open(file, &error)) << error;
    std::string aside = Prefs::SetAsidePath();
    ASSERT_NE(aside, "");
    EXPECT_EQ(aside.rfind(file + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadText(aside), garbage);
    EXPECT_TRUE(Prefs::Keys().empty());
    Prefs::SetInt("fresh", 1);
    EXPECT_TRUE(Prefs::FlushNow());
    Prefs::Close();
    EXPECT_EQ(ReadText(aside), garbage);

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::SetAsidePath(), "");
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    Prefs::Close();

    // A real store with a scribbled page is damaged too.
    std::string other = folder / "other.db";
    ASSERT_TRUE(Prefs::Open(other));
    // 400 values of 100 bytes are at least 40000 bytes, which makes the file long enough for the
    // size check below.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    Prefs::Close();
    std::string bytes = ReadText(other);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4104 to 8191 and leaves the first 4096 alone, so the file still begins like
    // a real store and the damage has to be found further in.
    for (size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = char(i * 7);
    WriteText(other, bytes);
    ASSERT_TRUE(Prefs::Open(other, &error)) << error;
    EXPECT_NE(Prefs::SetAsidePath(), "");
    EXPECT_EQ(ReadText(Prefs::SetAsidePath()), bytes);
    EXPECT_TRUE(Prefs::Keys().empty());
    Prefs::Close();

    // A file that cannot be opened at all is a failure, and nothing is moved.
    EXPECT_FALSE(Prefs::Open(folder / "missing/prefs.db", &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

TEST(Prefs, AKillAtAnyInstantLeavesTheLastCommitWhole) {
    TempFolder folder;
    std::string file = folder / Prefs::FILE_NAME;
    const char* keys[] = {"a", "b", "c", "d"};
    for (int round = 0; round < 4; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            // Each commit writes the same number to every key, so a mix would show.
            if (!Prefs::Open(file)) _exit(2);
            // Numbering goes on from what the last round left, so reopening after a kill is tested
            // along with the kill.
            int start = Prefs::GetInt("a");
            for (int n = start + 1;; ++n) {
                for (const char* k : keys) Prefs::SetInt(k, n);
                Prefs::SetString("text", std::string(size_t(n % 3000), 'x'));
                Prefs::Save();
                Prefs::CommitFrame();
                // Signals after the third commit of this round, so the parent knows that at least
                // start + 3 is on disk before it kills.
                if (n == start + 3) (void)!write(ready[1], "r", 1);
            }
        }
        // The parent drops its own writing end; otherwise the read below would wait forever if the
        // child died before its signal.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(1000 + round * 3000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::SetAsidePath(), "");
        int n = Prefs::GetInt("a");
        // Three more commits are certain per round: at least 3 after the first, 6 after the
        // second, 12 after the fourth.
        EXPECT_GE(n, 3 * (round + 1));
        for (const char* k : keys) EXPECT_EQ(Prefs::GetInt(k), n) << k;
        // The text belongs to the same commit as the numbers, so its length must match them; n = 7
        // goes with 7 characters.
        EXPECT_EQ(Prefs::GetString("text").size(), size_t(n % 3000));
        Prefs::Close();
    }
}

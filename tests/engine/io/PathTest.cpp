/*
 * Exercises path joining, file access, atomic replacement and the profile lock against real files
 * in a temporary folder. The path cases compare strings and touch no disk, while the later tests
 * build a small tree and look at what is left of it. Atomic writing is tested by killing a forked
 * writer, and the lock by taking it twice in one process. The Folders test depends on its order,
 * because the profile must be released before the lock can be taken again.
 */
#include "IoFixture.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"
#include "engine/io/ProfileLock.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using io::Path;

TEST(Path, JoinRefusesEveryWayOutOfTheRoot) {
    struct Case {
        const char* relative;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"a/b.json", "/root/a/b.json"},
        {"a//b", "/root/a/b"},
        {"./a/./b/", "/root/a/b"},
        {"", "/root"},
        {"..", nullptr},
        {"a/../../etc/passwd", nullptr},
        {"a/..", nullptr},
        {"/etc/passwd", nullptr},
        {"a\\..\\b", nullptr},
        {"...", "/root/..."},
        {"..a", "/root/..a"},
    };
    // The root is passed with a trailing slash, yet the results hold a single one. A ".." part is
    // refused even where the path would stay within the root, as in "a/..", while names that
    // merely begin with dots pass.
    for (const Case& c : cases) {
        auto joined = Path::Join("/root/", c.relative);
        if (c.expected) EXPECT_EQ(joined.value_or("(refused)"), c.expected) << c.relative;
        else EXPECT_FALSE(joined) << c.relative << " gave " << *joined;
    }
    // The explicit length of 3 keeps the zero byte in the string; without it the text would end at
    // "a", which is a legal name.
    EXPECT_FALSE(Path::Join("/root", std::string("a\0b", 3)));
}

TEST(Path, ChildTakesExactlyOneName) {
    for (std::string bad : std::vector<std::string>{"", ".", "..", "a/b", "/a", "a\\b", std::string("a\0", 2)})
        EXPECT_FALSE(Path::Child("/root", bad)) << bad;
    EXPECT_EQ(Path::Child("/root//", "book.zip").value(), "/root/book.zip");
    EXPECT_EQ(Path::Child("/root", "..zip").value(), "/root/..zip");
}

TEST(Path, CleanAndParts) {
    EXPECT_EQ(Path::Clean("/a//b///"), "/a/b");
    EXPECT_EQ(Path::Clean("/"), "/");
    EXPECT_EQ(Path::FileName("/a/b.png"), "b.png");
    EXPECT_EQ(Path::Parent("/a/b.png"), "/a");
    EXPECT_EQ(Path::Parent("/a"), "/");
    EXPECT_EQ(Path::Stem("x/Hair.front.png"), "Hair.front");
    EXPECT_EQ(Path::Extension("x/Hair.front.png"), ".png");
    EXPECT_EQ(Path::Extension("x/.hidden"), "");
}

TEST(Path, FilesListSizeReadAndDeleteInsideTheRoot) {
    TempFolder t;
    ASSERT_TRUE(Path::MakeFolders(t / "Cache/Book/1"));
    WriteText(t / "Cache/Book/1/a.txt", "hello");
    WriteText(t / "Cache/b.txt", "");
    EXPECT_EQ(Path::List(t / "Cache"), (std::vector<std::string>{"Book", "b.txt"}));
    EXPECT_EQ(Path::FileSize(t / "Cache/Book/1/a.txt"), 5u);
    // A folder has no file size, so the result is empty rather than 0, which would mean an empty
    // file.
    EXPECT_FALSE(Path::FileSize(t / "Cache/Book"));
    EXPECT_EQ(Path::ReadFile(t / "Cache/Book/1/a.txt").value(), "hello");
    EXPECT_EQ(Path::ReadFile(t / "Cache/b.txt").value(), "");
    std::string why;
    // The file holds 5 bytes and the limit is 4, so the read is refused instead of returning a
    // shortened text.
    EXPECT_FALSE(Path::ReadFile(t / "Cache/Book/1/a.txt", 4, &why));
    EXPECT_NE(why.find("larger"), std::string::npos);
    EXPECT_FALSE(Path::ReadFile(t / "missing"));
    EXPECT_FALSE(Path::ReadFile(t / "Cache"));

    // A link inside the root is removed, and what it points to survives.
    ASSERT_TRUE(Path::MakeFolders(t / "Outside"));
    WriteText(t / "Outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(t / "Outside", t / "Cache/Book/link");
    EXPECT_FALSE(Path::DeleteTree(t / "Cache", "../Outside"));
    // An empty relative path joins to the root itself, so deletion has to refuse it or the whole
    // root would go.
    EXPECT_FALSE(Path::DeleteTree(t / "Cache", ""));
    EXPECT_TRUE(Path::DeleteTree(t / "Cache", "Book"));
    EXPECT_FALSE(Path::Exists(t / "Cache/Book"));
    EXPECT_EQ(ReadText(t / "Outside/keep.txt"), "keep");
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    TempFolder t;
    std::string file = t / "save.json";
    ASSERT_TRUE(io::AtomicFile::Write(file, "old"));
    EXPECT_EQ(ReadText(file), "old");

    // A writer killed at any moment leaves the old bytes or the new ones, never a part.
    std::string big(4 << 20, 'n');
    for (int round = 0; round < 3; ++round) {
        pid_t child = fork();
        if (child == 0) {
            // The child writes without end and never returns into the test runner; the kill below
            // is what stops it.
            for (;;) io::AtomicFile::Write(file, big);
        }
        // The waits are 20, 35 and 50 ms, so the kill lands at different points of the child's
        // writing.
        usleep(20000 + round * 15000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string now = ReadText(file);
        EXPECT_TRUE(now == "old" || now == big) << "partial file of " << now.size() << " bytes";
    }

    std::string why;
    EXPECT_FALSE(io::AtomicFile::Write(t / "no/such/folder/x", "x", &why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
    WriteText(t / "plain", "file");
    // The parent of the target is a plain file, so no temporary or final file can be created under
    // it.
    EXPECT_FALSE(io::AtomicFile::Write(t / "plain/x", "x", &why));
}

TEST(Folders, SecondGameOnTheProfileIsRefused) {
    TempFolder t;
    std::string error;
    ASSERT_TRUE(io::Folders::SetProfile(t / "profile", &error)) << error;
    EXPECT_EQ(io::Folders::Profile(), t / "profile");

    // The lock is per open file, so a second taker in this very process stands for a second game.
    auto second = io::ProfileLock::Take(t / "profile/", &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("Another game is already running"), std::string::npos) << error;

    // Without this release the next Take would be refused just like the one above.
    io::Folders::ReleaseProfile();
    EXPECT_TRUE(io::ProfileLock::Take(t / "profile", &error));

    WriteText(t / "file", "x");
    // A folder cannot be created beneath a plain file, whatever the user's permissions, so this
    // fails for root as well.
    EXPECT_FALSE(io::Folders::SetProfile(t / "file/profile", &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;

    EXPECT_FALSE(io::Folders::SetData(t / "nothing", &error));
    EXPECT_NE(error.find("data folder"), std::string::npos);
    EXPECT_TRUE(io::Folders::SetData(t.Path() + "//"));
    EXPECT_EQ(io::Folders::Data(), t.Path());
}

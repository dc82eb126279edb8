/*
 * Exercises the backend's documents, stored files and user identities against a real store on
 * disk, in a temporary folder for each test. Several tests open that folder twice, at the same
 * time or one after the other, so what they expect has to pass through the store and not through
 * one object's memory. The custom token test also runs the backend program as a separate process
 * on the same folder.
 */
#include "backend/Backend.h"
#include "backend/Database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class BackendTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path seed;
    void SetUp() override {
        // The process id and the test's name keep tests that run in parallel processes out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("hv-backend-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        seed = dir / "seed";
        fs::create_directories(seed / "documents");
        fs::create_directories(seed / "files" / "SR0001");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces both seed files. It has to run before Open, which is given the seed folder; each
    // temporary stream closes its file at the end of its statement, so the text is on disk by
    // then.
    void WriteSeed(const std::string& docs, const std::string& cover) {
        std::ofstream(seed / "documents" / "status.json") << docs;
        std::ofstream(seed / "files" / "SR0001" / "cover.png") << cover;
    }
    // Opens one more connection to the test's store, so a second call while the first result lives
    // acts as a second client. The check is EXPECT because ASSERT returns without a value, which
    // does not compile in a function that returns one.
    std::unique_ptr<backend::Backend> Open() {
        std::string error;
        auto b = backend::Backend::Open((dir / "backend").string(), seed.string(), &error);
        EXPECT_TRUE(b) << error;
        return b;
    }
};

} // namespace

TEST_F(BackendTest, MergeWritesKeepOtherFieldsAndNullsAndDeletesLeaveSubCollections) {
    auto b = Open();
    auto& d = b->Docs();
    d.Merge("Notifications/u1", {{"allowNotifications", true}});
    // Extra slashes lead to the same document as the plain path, and a null is stored as a field's
    // value instead of removing the field.
    d.Merge("/Notifications//u1/", {{"language", "EN"}, {"gone", nullptr}});
    auto doc = d.Get("Notifications/u1");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["allowNotifications"], true);
    EXPECT_EQ((*doc)["language"], "EN");
    EXPECT_TRUE(doc->contains("gone") && (*doc)["gone"].is_null());
    EXPECT_FALSE(d.Get("Notifications/u2"));
    d.Merge("Users/u1/Books/b1", {{"chapter", 2}});
    d.Merge("Users/u1", {{"gems", 100}});
    d.Delete("Users/u1");
    EXPECT_FALSE(d.Get("Users/u1"));
    EXPECT_EQ(d.List("Users/u1/Books").size(), 1u);
    // A path with one part names a collection, not a document, and a path with ".." is refused
    // instead of being resolved.
    EXPECT_THROW(d.Get("Users"), backend::DatabaseError);
    EXPECT_THROW(d.Get("Users/../x"), backend::DatabaseError);
}

TEST_F(BackendTest, ArrayUpdatesCompareDeeplyAndFailOnAMissingDocument) {
    auto b = Open();
    auto& d = b->Docs();
    Json token = {{"token", "t"}, {"tokenGenerated", {{"__timestamp__", {1700000000, 5}}}}};
    EXPECT_THROW(d.UpdateArray("Notifications/u1", "messagingTokens", token, false), backend::DatabaseError);
    // An empty merge is enough to create the document that the array updates need.
    d.Merge("Notifications/u1", Json::object());
    d.UpdateArray("Notifications/u1", "messagingTokens", token, false);
    d.UpdateArray("Notifications/u1", "messagingTokens", token, false);
    d.UpdateArray("Notifications/u1", "subscriptions", "SR0001BK0000", false);
    EXPECT_EQ((*d.Get("Notifications/u1"))["messagingTokens"].size(), 1u);
    Json later = token;
    // Changes only a number deep inside the token, from 5 to 6, so a comparison that stopped at
    // the outer fields would wrongly remove the stored one.
    later["tokenGenerated"]["__timestamp__"][1] = 6;
    d.UpdateArray("Notifications/u1", "messagingTokens", later, true); // not equal: nothing removed
    EXPECT_EQ((*d.Get("Notifications/u1"))["messagingTokens"].size(), 1u);
    d.UpdateArray("Notifications/u1", "messagingTokens", token, true);
    EXPECT_EQ((*d.Get("Notifications/u1"))["messagingTokens"].size(), 0u);
}

TEST_F(BackendTest, GroupQueriesFindEveryDepthWithLiteralDottedKeys) {
    auto b = Open();
    auto& d = b->Docs();
    d.Merge("Series/SR0001/Books/BK0000/BookInfo/EN", {{"active", true}, {"lang", "EN"}, {"tags", {"Drama"}}});
    d.Merge("Series/SR0002/Books/BK0000/BookInfo/EN", {{"active", false}, {"lang", "EN"}});
    d.Merge("Series/SR0003/Books/BK0000/BookInfo/FR", {{"active", true}, {"lang", "FR"}});
    // Holds a key spelled "a.b" with 1 beside a nested a, b with 2. The filter on "a.b" must find
    // 1 and not 2, which shows that the dot is not read as a path.
    d.Merge("Other/x", {{"a.b", 1}, {"a", {{"b", 2}}}});
    using F = backend::Filter;
    // Both filters must hold: SR0002 fails on active and SR0003 on lang, which leaves SR0001.
    auto found = d.Group("BookInfo", {{F::Kind::Equal, "active", true}, {F::Kind::Equal, "lang", "EN"}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Series/SR0001/Books/BK0000/BookInfo/EN");
    EXPECT_EQ(d.Group("BookInfo", {{F::Kind::ArrayContains, "tags", "Drama"}}).size(), 1u);
    EXPECT_EQ(d.Group("BookInfo", {{F::Kind::In, "lang", Json::array({"FR", "DE"})}}).size(), 1u);
    EXPECT_EQ(d.Group("Other", {{F::Kind::Equal, "a.b", 1}}).size(), 1u);
    EXPECT_EQ(d.Group("Other", {{F::Kind::Equal, "a.b", 2}}).size(), 0u);
}

TEST_F(BackendTest, ListenersSeeChangesFromAnotherConnection) {
    auto a = Open();
    auto b = Open(); // a second phone on the same service
    // The mark is taken before the other connection writes, so both of its changes count as later.
    int64_t mark = a->Docs().ChangeCounter();
    b->Docs().Merge("Status/CurrentStatus", {{"status", "Maintenance"}});
    // This document was never written, yet its deletion must still be reported as a change.
    b->Docs().Delete("Status/Gone");
    auto changed = a->Docs().ChangedSince(mark);
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Status/CurrentStatus"), changed.end());
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Status/Gone"), changed.end());
}

TEST_F(BackendTest, SeedRefreshesOnlyWhatNobodyChanged) {
    WriteSeed(R"({"Status/CurrentStatus": {"status": "Live"}, "Status/MinimumVersion": {"minVersion": 1}})", "v1");
    {
        // The block closes the first connection, so the Open after the second WriteSeed is a new
        // start that meets a changed seed.
        auto b = Open();
        EXPECT_EQ((*b->Docs().Get("Status/CurrentStatus"))["status"], "Live");
        b->Docs().Merge("Status/MinimumVersion", {{"minVersion", 5}}); // the operator's change
        b->Docs().Merge("Users/p1", {{"gems", 42}});                   // a player's record
    }
    WriteSeed(
        R"({"Status/CurrentStatus": {"status": "Live", "note": "new"}, "Status/MinimumVersion": {"minVersion": 2}})",
        "v2");
    auto b = Open();
    EXPECT_EQ((*b->Docs().Get("Status/CurrentStatus"))["note"], "new");
    // The operator's 5 stays although the seed moved from 1 to 2, while the untouched status
    // document takes the new note and the cover becomes v2.
    EXPECT_EQ((*b->Docs().Get("Status/MinimumVersion"))["minVersion"], 5);
    EXPECT_EQ((*b->Docs().Get("Users/p1"))["gems"], 42);
    EXPECT_EQ(*b->Storage().Read("SR0001/cover.png"), "v2");
    EXPECT_FALSE(b->Storage().Resolve("../etc/passwd"));
    EXPECT_FALSE(b->Storage().Download("../x", (dir / "out").string()));
}

TEST_F(BackendTest, LinkingAnIdentityOwnedByAnotherUserIsRefusedWithCode10) {
    auto b = Open();
    auto& id = b->Users();
    std::string u1 = id.CreateAnonymousUser(), u2 = id.CreateAnonymousUser();
    EXPECT_NE(u1, u2);
    EXPECT_EQ(u1.size(), 28u);
    EXPECT_TRUE(id.Link(u1, "google.com", "ana").ok);
    // Linking the same identity to its own user again succeeds; only another user is refused.
    EXPECT_TRUE(id.Link(u1, "google.com", "ana").ok);
    auto refused = id.Link(u2, "google.com", "ana");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, backend::Identity::CREDENTIAL_ALREADY_IN_USE);
    EXPECT_EQ(id.FindByProvider("google.com", "ana"), u1);
    id.Unlink(u1, "google.com");
    EXPECT_FALSE(id.FindByProvider("google.com", "ana"));
}

TEST_F(BackendTest, TheOperatorsCustomTokenSignsInOnceAsItsUserAndOnlyItsDigestIsKept) {
    std::string uid;
    {
        auto b = Open();
        uid = b->Users().CreateAnonymousUser();
    }
    // Runs the backend program and returns its standard output, dropping its errors. The status is
    // the program's exit code, or -1 when it could not be started or did not exit normally.
    auto console = [&](const std::string& who, int* status) {
        std::string command = std::string("'") + HV_BACKEND_PROGRAM + "' --backend '" + (dir / "backend").string() +
                              "' --data '" + dir.string() + "' custom-token '" + who + "' 2>/dev/null";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        int raw = pipe ? ::pclose(pipe) : -1;
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    };
    int status = 0;
    EXPECT_EQ(console("nobody", &status), "");
    EXPECT_EQ(status, 1);
    std::string token = console(uid, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(token.size(), 65u) << token;
    // The program prints 64 characters and a newline. The newline must go, or the search below
    // would look for text that differs from the token.
    token.pop_back();

    // Searches the raw bytes of the store's files before the token is redeemed, while it is still
    // valid.
    for (auto& file : fs::directory_iterator(dir / "backend")) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(token), std::string::npos) << "the token itself is never stored: " << file.path();
    }
    auto b = Open();
    EXPECT_EQ(b->Users().RedeemCustomToken(token), uid);
    EXPECT_EQ(b->Users().RedeemCustomToken(token), std::nullopt) << "a token is good once";
    EXPECT_EQ(b->Users().RedeemCustomToken(""), std::nullopt);
    // The first token is spent, so a new one is needed to show that deleting the user is what
    // makes it useless.
    std::string again = b->Users().IssueCustomToken(uid);
    b->Users().DeleteUser(uid);
    EXPECT_EQ(b->Users().RedeemCustomToken(again), std::nullopt) << "a deleted user's tokens go with it";
}

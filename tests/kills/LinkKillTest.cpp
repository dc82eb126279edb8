// A kill at the instant of a first link that random kills seldom hit: the link is stored on the
// phone and on the backend, and the full backup that follows has not begun. What the phone holds
// then is what it held while the sign-in sheet waited, plus the stored link; the cloud holds
// nothing of the player yet. The game is rebuilt in that state, started, and its cloud copy must
// be as whole as after a link that nothing stopped.

#include "DriveGame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* COLLECTIONS[] = {"Books", "Clothes", "Outfits", "Characters"};

std::string UserId(const fs::path& profile) {
    auto account = io::ParseJson(ReadFile(profile / "account.json")).value_or(Json::object());
    return account.value("uid", "");
}

std::vector<std::string> Ids(const fs::path& profile, const std::string& collection) {
    std::vector<std::string> ids;
    std::istringstream lines(Console(profile, "list " + collection));
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

/// The ids of every record of the player's cloud copy, by collection, and the gems it holds.
Json CloudCopy(const fs::path& profile, const std::string& uid) {
    Json copy = Json::object();
    for (const char* collection : COLLECTIONS) copy[collection] = Ids(profile, "Users/" + uid + "/" + collection);
    Json user = io::ParseJson(Console(profile, "get Users/" + uid)).value_or(Json());
    copy["gems"] = user.is_object() ? user.value("gems", -1) : -1;
    return copy;
}

/// Replaces what the phone keeps of its own (saves, queued writes, cache) with the copy in `held`;
/// the stored link and the backend stay as they are.
void RollBack(const fs::path& phone, const fs::path& held) {
    auto kept = [](const fs::path& entry) {
        return entry.filename() == "account.json" || entry.filename() == "backend";
    };
    for (const auto& entry : fs::directory_iterator(phone))
        if (!kept(entry.path())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(held))
        if (!kept(entry.path())) fs::copy(entry.path(), phone / entry.path().filename(), fs::copy_options::recursive);
}

} // namespace

TEST(LinkKill, AStartAfterAKillBetweenTheLinkAndItsBackupMakesTheCloudCopyWhole) {
    std::signal(SIGPIPE, SIG_IGN);
    const fs::path root = fs::temp_directory_path() / ("hv-link-kill-" + std::to_string(::getpid()));
    const fs::path phone = root / "phone", held = root / "held";
    fs::remove_all(root);
    fs::create_directories(root);
    {
        Game game(phone, 1);
        game.FirstRun();
        ASSERT_EQ(game.Quit(), 0);
    }

    Json whole;
    std::string uid;
    {
        Game game(phone, 2);
        game.Step(12);
        game.Set("signin", "ask");
        game.OpenAccount();
        ASSERT_TRUE(game.Press("OnAuthenticationProviderButtonGoogle"));
        game.Step(0.5);
        // The sheet waits for the player, so the phone's files stay as they are until the link.
        ASSERT_TRUE(game.Find("Sign in")) << game.Screen().dump();
        uid = UserId(phone);
        ASSERT_FALSE(uid.empty());
        ASSERT_EQ(CloudCopy(phone, uid), CloudCopy(phone, "nobody")) << "a guest has no cloud copy";
        fs::copy(phone, held, fs::copy_options::recursive);
        ASSERT_TRUE(game.Press("Sign in"));
        game.Step(3);
        auto account = io::ParseJson(ReadFile(phone / "account.json")).value_or(Json::object());
        ASSERT_FALSE(account.value("providers", Json::array()).empty()) << "the link was not stored";
        ASSERT_EQ(UserId(phone), uid) << "a first link keeps the guest's account";
        whole = CloudCopy(phone, uid);
        ASSERT_FALSE(whole["Books"].empty()) << whole.dump();
        ASSERT_EQ(whole["gems"].get<int>(), game.Int("user_datagems"));
        ASSERT_EQ(game.Quit(), 0);
    }

    // The instant after the link was stored: the phone's saves as they were, nothing sent yet.
    RollBack(phone, held);
    for (const char* collection : COLLECTIONS)
        for (const std::string& id : Ids(phone, "Users/" + uid + "/" + collection))
            Console(phone, "delete Users/" + uid + "/" + collection + "/" + id);
    Console(phone, "delete Users/" + uid);
    ASSERT_EQ(CloudCopy(phone, uid), CloudCopy(phone, "nobody"));

    Game again(phone, 3);
    again.Step(12);
    Json now = CloudCopy(phone, uid);
    for (auto& [part, held] : whole.items()) EXPECT_EQ(now[part], held) << part << " of the cloud copy differ";
    for (const std::string& failure : again.Failures()) ADD_FAILURE() << failure;
    EXPECT_EQ(again.Quit(), 0);
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

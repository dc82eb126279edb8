#include "OnlineFixture.h"
#include "backend/Documents.h"
#include "engine/io/Path.h"

#include "menus/BuildSettings.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/economy/ProductManager.h"
#include "online/services/OnlineAnalyticsSinks.h"
#include "online/standins/OnlineCloudDatabase.h"
#include "online/standins/OnlineCloudRemoteConfig.h"
#include "online/standins/OnlineCloudStorage.h"
#include "online/standins/StandInSheets.h"

namespace {

// Records what the product manager sets. The starting price of 30 differs from the prices the
// tests expect, so a price that was never set shows up.
struct FakeItem : PricedItem {
    int price = 30;
    bool hide = false;
    void SetGemPrice(int gems) override { price = gems; }
    void SetHide(bool h) override { hide = h; }
};

// Wraps a ready answer in a task. The parameter is taken by value, so it lives in the coroutine's
// own frame and not in the caller's.
Task<StandInSheets::SignInAnswer> Answered(StandInSheets::SignInAnswer answer) { co_return answer; }

} // namespace

TEST_F(OnlineFixture, AProductsRecordChangesThePriceAndSurvivesACatalogueReread) {
    Start();
    // The catalogue function below shares ownership of this map, so the items live as long as that
    // function does, even after the test's own pointer is gone.
    auto items = std::make_shared<std::map<std::string, FakeItem>>();
    (*items)["TopShirtBlue"];
    (*items)["HatRed"];
    ProductManager::SetCatalogue([items](const std::string& a) -> PricedItem* {
        // An unknown address answers null. Pointers to a map's values stay valid when other items
        // are added.
        auto it = items->find(a);
        return it == items->end() ? nullptr : &it->second;
    });
    {
        auto console = Console();
        console->Docs().Merge("Products/p1",
                              {{"type", "product"}, {"address", "TopShirtBlue"}, {"active", true}, {"gems", 42}});
        // Flags may come as text: "TRUE" counts as active and "true" as hidden. The price "many"
        // cannot be read and becomes 100, not the item's former 30.
        console->Docs().Merge(
            "Products/p2",
            {{"type", "product"}, {"address", "HatRed"}, {"active", "TRUE"}, {"gems", "many"}, {"hide", "true"}});
        // Inactive and for the same address as the record before: if it were applied, the hat's
        // price would be 1 instead of 100.
        console->Docs().Merge("Products/p3",
                              {{"type", "product"}, {"address", "HatRed"}, {"active", false}, {"gems", 1}});
        console->Docs().Merge("Products/p4", {{"type", "description"}, {"EN", "Autumn prices"}});
    }
    auto load = ProductManager::Instance()->Initialize();
    Await(load);
    EXPECT_EQ((*items)["TopShirtBlue"].price, 42);
    EXPECT_EQ((*items)["HatRed"].price, 100) << "a price that is no number";
    EXPECT_TRUE((*items)["HatRed"].hide);
    EXPECT_EQ(ProductManager::Instance()->Description(), "Autumn prices");
    // The catalogue is read again when a scene loads: its new items get the server's values too.
    (*items)["TopShirtBlue"] = FakeItem{};
    ProductManager::Instance()->ReapplyRecords();
    EXPECT_EQ((*items)["TopShirtBlue"].price, 42);
}

TEST_F(OnlineFixture, DatabaseGuardsAndDeletesKeepToTheirCollection) {
    Start();
    auto db = OnlineDatabase::Instance();
    db->SetRecord("Users", "u1", {{"gems", 100}});
    auto book = OnlinePath::Create();
    book->Add("Users", "u1").Add("Books", "b1");
    db->SetSubRecord(book, {{"chapter", 3}});
    db->SetRecord("Users", "u2", {{"gems", 7}});
    // One document's path names no sub-collection: nothing is emptied.
    auto p = OnlinePath::Create();
    // This path ends in a document id, while the later one leaves the id of Books open and so
    // means the whole collection.
    p->Add("Users", "u1");
    auto none = db->Impl().DeleteRecords(p, 100);
    Await(none);
    auto books = OnlinePath::Create();
    books->Add("Users", "u1").Add("Books", std::nullopt);
    auto some = db->Impl().DeleteRecords(books, 100);
    Await(some);
    auto console = Console();
    // Emptying Books leaves its parent document u1 in place, and the neighbour u2 as well.
    EXPECT_TRUE(console->Docs().Get("Users/u1"));
    EXPECT_TRUE(console->Docs().Get("Users/u2"));
    EXPECT_FALSE(console->Docs().Get("Users/u1/Books/b1"));

    // Reads: a missing document calls back with none; an empty key calls nothing.
    int calls = 0;
    // Starts with a value on purpose: it can only be empty at the end if the callback really
    // passed none.
    std::optional<Json> got = Json::object();
    auto missing = db->QueryRecord("Users", "nobody", [&](const std::optional<Json>& r, std::any) {
        ++calls;
        got = r;
    });
    Await(missing);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    auto empty = db->QueryRecord("Users", "", [&](const std::optional<Json>&, std::any) { ++calls; });
    Await(empty);
    // Still 1 from the query before, so the empty key did not reach the callback.
    EXPECT_EQ(calls, 1);
    // The value's text form: 100 stays "100".
    EXPECT_EQ(online::TextOf(Json(100.0)), "100");
}

TEST_F(OnlineFixture, DownloadsRefuseClimbingPathsAndAlwaysCallBack) {
    Start();
    {
        auto console = Console();
        console->Storage().Put("books/SR0001/cover.png", "png bytes");
    }
    // Each download is awaited before the next starts, so the results stand in the order of the
    // calls and can be checked by index.
    std::vector<std::pair<std::string, bool>> results;
    auto callback = [&](std::string file, std::any, bool ok) { results.emplace_back(file, ok); };
    std::string cache = (dir / "profile/Cache").string();
    auto storage = OnlineStorage::Instance();
    auto good = storage->GetFile("books/SR0001/cover.png", cache + "/SR0001/cover.png", callback);
    Await(good);
    // Here the climbing part is in the remote path; in the next call it is in the local target.
    auto climb = storage->GetFile("books/../../secret", cache + "/x.png", callback);
    Await(climb);
    // The cache is profile/Cache below the test folder, so two steps up lead to outside.png in the
    // test folder itself, where the last check looks for it.
    auto target = storage->GetFile("books/SR0001/cover.png", cache + "/../../outside.png", callback);
    Await(target);
    auto absent = storage->GetFile("books/none.png", cache + "/none.png", callback);
    Await(absent);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].second);
    EXPECT_TRUE(fs::exists(cache + "/SR0001/cover.png"));
    EXPECT_FALSE(results[1].second);
    EXPECT_FALSE(results[2].second);
    EXPECT_FALSE(results[3].second);
    EXPECT_FALSE(fs::exists(dir / "outside.png"));
}

TEST_F(OnlineFixture, IdentityAnswersEveryCallAndRefusesAnIdentityOwnedByAnother) {
    Start();
    auto auth = OnlineAuthentication::Instance();
    std::string first = Uid();
    // Someone else owns the identity already.
    {
        auto console = Console();
        std::string other = console->Users().CreateAnonymousUser();
        // The fixture's sign-in sheet answers as this same address, so the link attempted below
        // meets an identity that already has an owner.
        console->Users().Link(other, "google.com", "alice@example.org");
    }
    std::optional<IOnlineAuthentication::LinkResult> result;
    int code = 0;
    auth->Link(ePlatform::Google, [&](auto r, int c, std::string) {
        result = r;
        code = c;
    });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    // The refusal is reported as LinkMaybeSucceeded together with code 10, so a caller cannot take
    // this result alone as success. The player stays who they were.
    EXPECT_EQ(*result, IOnlineAuthentication::LinkResult::LinkMaybeSucceeded);
    EXPECT_EQ(code, 10);
    EXPECT_EQ(Uid(), first);

    // On a desktop platform the provider cannot sign in, and says so.
    device::Conditions::Set("platform", "linux");
    std::optional<bool> signedIn;
    auth->SignIn(ePlatform::Google, [&](bool ok) { signedIn = ok; });
    // Checked without running a frame: this refusal calls back before SignIn returns, and so do
    // the undefined platform and the sign-out below.
    EXPECT_EQ(signedIn, false);
    auth->Link(ePlatform::Undefined, [&](auto r, int, std::string) { result = r; });
    EXPECT_EQ(*result, IOnlineAuthentication::LinkResult::SignInFailed);

    std::optional<bool> out;
    auth->SignOut([&](bool ok) { out = ok; });
    EXPECT_EQ(out, false); // the value says nothing; the sign-out took place

    EXPECT_FALSE(auth->IsSignedIn());
    bool called = false;
    auto again = auth->SignInAnonymously([&](bool ok) { called = ok; });
    Await(again);
    EXPECT_TRUE(called);
    // Signing in anonymously after a sign-out creates a new user; the first guest does not come
    // back.
    EXPECT_NE(Uid(), first);
}

TEST_F(OnlineFixture, TheProvidersAskForATokenAsConfiguredAndTheServiceTakesOnlyTheRequestsNonce) {
    OnlineSettings settings = OnlineSettings::Get();
    settings.webClientId = "client-1";
    OnlineSettings::Set(settings);
    Start();
    auto auth = OnlineAuthentication::Instance();
    device::Conditions::Set("platform", "ios");
    device::Conditions::Set("signin", "ask");
    std::vector<StandInSheets::SignInRequest> asked;
    // While this is empty the presenter echoes the nonce of the request, as an honest provider
    // would. Once set, it sends the old one instead.
    std::string replayed; // a nonce from an earlier token, when set
    StandInSheets::SetSignInPresenter([&](StandInSheets::SignInRequest request) {
        asked.push_back(request);
        return Answered({StandInSheets::SignInAnswer::Kind::Accept, "alice@example.org",
                         replayed.empty() ? request.nonce : replayed});
    });

    // Google is asked for a token for the game's client id, and keeps that configuration.
    std::optional<IOnlineAuthentication::LinkResult> linked;
    online_steps::StartGoogleLink(linked);
    ASSERT_TRUE(RunUntil([&] { return linked.has_value(); }));
    EXPECT_EQ(*linked, IOnlineAuthentication::LinkResult::LinkSucceeded);
    // The client id changes after the first request. The second must still ask with client-1,
    // which shows that the configuration is fixed at first use.
    settings.webClientId = "client-2";
    OnlineSettings::Set(settings);
    std::optional<bool> signedIn;
    auth->SignIn(ePlatform::Google, [&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
    ASSERT_EQ(asked.size(), 2u);
    for (auto& request : asked) {
        EXPECT_EQ(request.clientId, "client-1");
        // Google requests carry no nonce; only the Apple requests below do.
        EXPECT_EQ(request.nonce, "");
    }

    // Apple is given the digest of a fresh nonce each time; a token that carries another is refused.
    signedIn.reset();
    auth->SignIn(ePlatform::Apple, [&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].clientId, "");
    // 64 characters, all lowercase hexadecimal digits, make a digest of 32 bytes.
    EXPECT_EQ(asked[2].nonce.size(), 64u);
    EXPECT_EQ(asked[2].nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string user = Uid();
    // The next request makes a nonce of its own, so this answer no longer matches it. The sign-in
    // fails and the current user is kept.
    replayed = asked[2].nonce;
    signedIn.reset();
    auth->SignIn(ePlatform::Apple, [&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
    EXPECT_FALSE(*signedIn);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_NE(asked[3].nonce, asked[2].nonce);
    EXPECT_EQ(Uid(), user);
    // The presenter refers to locals of this test, so it must be removed before they go out of
    // scope.
    StandInSheets::SetSignInPresenter(nullptr);
}

TEST_F(OnlineFixture, ACustomTokenSignsInOnceAsTheUserItNames) {
    Start();
    auto auth = OnlineAuthentication::Instance();
    std::string phone = Uid();
    std::string other, token;
    {
        auto console = Console();
        other = console->Users().CreateAnonymousUser();
        console->Users().Link(other, "google.com", "ana@example.org");
        token = console->Users().IssueCustomToken(other);
        // A token can be issued only for a user that exists.
        EXPECT_THROW(console->Users().IssueCustomToken("nobody"), std::exception);
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The hook writes into a local vector by reference, so it has to be removed before the test
    // returns.
    int hook = Log::AddHook([&](LogLevel l, std::string_view t, std::string_view) { lines.emplace_back(l, t); });
    auto logged = [&](LogLevel level, std::string_view text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.first == level && l.second.find(text) != std::string::npos; });
    };

    // No result reaches the caller: the sign-in is seen in the current user and the log.
    auth->SignInCustomToken(token);
    // The call returns no task, so the test runs frames until the current user changes.
    ASSERT_TRUE(RunUntil([&] { return Uid() == other; }));
    EXPECT_TRUE(auth->IsAccountLinked(ePlatform::Google));
    ASSERT_TRUE(RunUntil([&] { return logged(LogLevel::Log, "User signed in successfully:  (" + other + ")"); }));

    // A token is good once; a made-up one is refused the same way. The user stays who it was.
    for (const std::string& spent : {token, std::string(64, 'a')}) {
        // Clearing the lines keeps the error of the first token from satisfying the wait for the
        // second.
        lines.clear();
        auth->SignInCustomToken(spent);
        ASSERT_TRUE(RunUntil([&] { return logged(LogLevel::Error, "[SignInCustomToken]"); }));
        EXPECT_EQ(Uid(), other);
    }
    EXPECT_NE(phone, other);
    Log::RemoveHook(hook);
}

TEST_F(OnlineFixture, AnalyticsSinksSendOnlyWhatTheirTablesName) {
    Start();
    auto analytics = OnlineAnalytics::Instance();
    AnalyticsParameters list{{"a", AnalyticsValue("1")}, {"b", AnalyticsValue::Int(2)}};
    analytics->LogEvent(IOnlineAnalytics::Events::EventEcommercePurchase, &list);
    // Logging adds a "time" entry to the caller's own list, which grows from two to three. A
    // caller that reuses its list must expect this.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().first, "time");
    // An event without parameters may pass null for the list.
    analytics->LogEvent(IOnlineAnalytics::Events::ChapterStart, nullptr);
    auto console = Console();
    auto names = [&](const char* kind) {
        std::vector<std::string> out;
        for (auto& e : console->Events().Since(kind, 0)) out.push_back(e.name);
        return out;
    };
    // Each sink has its own table of names. The chapter start becomes level_start for two sinks
    // and stays chapter_start for the third, while the purchase reaches the hosted sink alone.
    EXPECT_EQ(names("hosted"), (std::vector<std::string>{"ecommerce_purchase", "level_start"}));
    EXPECT_EQ(names("engine"), (std::vector<std::string>{"level_start"}));
    EXPECT_EQ(names("attribution"), (std::vector<std::string>{"chapter_start"}));
}

TEST_F(OnlineFixture, EachSinkPutsTheParametersInItsOwnForm) {
    Start();
    std::map<std::string, Json> sent;
    int listener = OnlineAnalyticsSink::Sent().Add([&](std::string kind, std::string name, std::string parameters) {
        // The event is logged as "Shelf_Open" but arrives in lower case. The filter also drops
        // other events sent meanwhile.
        if (name == "shelf_open") sent[kind] = Json::parse(parameters);
    });
    AnalyticsParameters list{
        {"count", AnalyticsValue::Int(2)}, {"count", AnalyticsValue("later")}, {"share", AnalyticsValue::Double(1.5)}};
    OnlineAnalytics::Instance()->LogEvent("Shelf_Open", &list);
    OnlineAnalyticsSink::Sent().Remove(listener);
    ASSERT_EQ(sent.size(), 3u);
    // The added time differs from run to run, so it is taken out before whole objects are
    // compared.
    for (auto& [kind, parameters] : sent) parameters.erase("time");
    // The hosted sink types each value and keeps the last of a repeated name, the engine's map keeps
    // the first, the attribution sink sends texts.
    EXPECT_EQ(sent["hosted"], (Json{{"count", "later"}, {"share", 1.5}}));
    EXPECT_EQ(sent["engine"], (Json{{"count", 2}, {"share", 1.5}}));
    EXPECT_EQ(sent["attribution"], (Json{{"count", "later"}, {"share", "1.5"}}));
}

TEST_F(OnlineFixture, RemoteValuesAreCachedForTwelveHoursAndFrozenForTheRun) {
    {
        auto console = Console();
        // Set before Start, because Start is what fetches the values. The number is 4294967296 +
        // 7, that is 2 to the power 32 plus 7, so an integer read gives 7.
        console->Config().Set("ads_skip_price", "4294967303");
    }
    Start();
    EXPECT_EQ(OnlineRemoteConfig::GetInt("ads_skip_price"), 7) << "the low 32 bits";
    EXPECT_EQ(OnlineRemoteConfig::GetString("booklists").find("booklist_hot") != std::string::npos, true);
    EXPECT_FALSE(OnlineRemoteConfig::GetBool("ads_semi_skippable"));
    EXPECT_TRUE(fs::exists(dir / "profile/remote_config.json"));
    // The database, made after the fetch, lets later fetches take no time and ask at any interval.
    auto* remote = dynamic_cast<OnlineCloudRemoteConfig*>(&OnlineRemoteConfig::Impl());
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->ConfigSettings().fetchTimeoutInMilliseconds, 0u);
    EXPECT_EQ(remote->ConfigSettings().minimumFetchIntervalInMilliseconds, 0u);

    // A reboot keeps the values of the run; the next run takes the kept fetch without asking again.
    {
        auto console = Console();
        // From here on the backend says 9. Every later read that gives 7 therefore comes from the
        // earlier fetch, not from a new one.
        console->Config().Set("ads_skip_price", "9");
    }
    auto reboot = OnlineRemoteConfig::Initialize();
    Await(reboot);
    EXPECT_EQ(OnlineRemoteConfig::GetInt("ads_skip_price"), 7);
    // Closing stands for the end of a run: the active values are dropped and the built-in default
    // of 5 answers until the next Initialize.
    OnlineRemoteConfig::Close();
    EXPECT_EQ(OnlineRemoteConfig::GetInt("ads_skip_price"), 5) << "nothing is activated before Initialize";
    auto nextRun = OnlineRemoteConfig::Initialize();
    Await(nextRun);
    EXPECT_EQ(OnlineRemoteConfig::GetInt("ads_skip_price"), 7);
}

TEST_F(OnlineFixture, TheRemoteConfigurationAnswersTheInstallationsOneToken) {
    Start();
    // Both tokens are read through different services and must be equal, since there is one per
    // installation.
    auto kept = OnlineConfig::Instance()->GetToken(false);
    Await(kept);
    auto* remote = dynamic_cast<OnlineCloudRemoteConfig*>(&OnlineRemoteConfig::Impl());
    ASSERT_TRUE(remote);
    auto answered = remote->GetToken();
    Await(answered);
    EXPECT_FALSE(answered.Result().empty());
    EXPECT_EQ(answered.Result(), kept.Result());
    auto text = io::Path::ReadFile((dir / "profile/account.json").string());
    ASSERT_TRUE(text);
    auto account = io::ParseJson(*text).value_or(Json::object());
    EXPECT_FALSE(account.contains("installation")) << "the account keeps no token of its own";

    // Without a profile to keep one in there is no token, and the request fails.
    backend::Client::Options o;
    // An empty profile folder leaves no place to keep a token. The remote object from before is
    // used again and must notice the change.
    OnlineConfig::Configure(o, "");
    auto none = remote->GetToken();
    // Await would throw the task's failure again and end the test, so this waits for completion
    // only and then looks at the fault.
    ASSERT_TRUE(RunUntil([&] { return none.IsDone(); }));
    EXPECT_TRUE(none.IsFaulted());
}

TEST_F(OnlineFixture, RemoteConfigurationWithoutABackendNamesEachStepThatFailedAndAnswersTheDefaults) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int hook = Log::AddHook([&](LogLevel l, std::string_view t, std::string_view) { lines.emplace_back(l, t); });
    // Start is not called in this test, so each step of Initialize meets a backend that is not
    // open.
    OnlineCloudRemoteConfig config; // before the backend application is opened
    auto started = config.Initialize();
    // Await passes, so the failed steps are logged and do not make the task itself fail.
    Await(started);
    Log::RemoveHook(hook);
    std::vector<std::string> errors;
    // Each error is cut after its first colon, which keeps the name of the failed step and drops
    // the details that follow. A text without a colon would become empty.
    for (auto& [level, text] : lines)
        if (level == LogLevel::Error) errors.push_back(text.substr(0, text.find(':') + 1));
    EXPECT_EQ(errors,
              (std::vector<std::string>{"[OnlineCloudRemoteConfig] [Initialize] Setting config settings failed:",
                                        "[OnlineCloudRemoteConfig] [Initialize] Setting default values failed:",
                                        "[OnlineCloudRemoteConfig] [Initialize] Fetching remote values failed:"}));
    EXPECT_EQ(config.GetInt("ads_skip_price"), 5);
    // The default is compared as raw text, so the spaces inside the brackets count too.
    EXPECT_EQ(config.GetString("booklists"), R"([   "booklist_mylibrary",   "booklist_new",   "booklist_hot" ])");
}

// Needs no fixture: the method is static and the document is made by hand, so no backend has to be
// open.
TEST(OnlineCloudDatabaseTest, PrintRecordLogsTheIdThenEachFieldAsKeyAndText) {
    std::vector<std::string> lines;
    int hook = Log::AddHook([&](LogLevel, std::string_view t, std::string_view) { lines.emplace_back(t); });
    OnlineCloudDatabase::PrintRecord(
        backend::Document{"Users/u1", "u1", Json{{"gems", 120}, {"name", "Ana"}, {"unset", nullptr}}});
    Log::RemoveHook(hook);
    // The id comes first and the fields follow in the order of their keys. A null field still gets
    // its line, with nothing after the colon.
    EXPECT_EQ(lines, (std::vector<std::string>{"[OnlineCloudDatabase] [PrintRecord] u1",
                                               "[OnlineCloudDatabase] [PrintRecord] gems : 120",
                                               "[OnlineCloudDatabase] [PrintRecord] name : Ana",
                                               "[OnlineCloudDatabase] [PrintRecord] unset : "}));
}

TEST_F(OnlineFixture, TheBuildsStageChoosesTheBackendApplication) {
    using Stage = BuildSettings::eDeploymentStage;
    // Only the development stage gets an options file here. Release starts without one and has an
    // empty project id, while staging lacks the file it needs.
    Write("data/Config/google-services_halvarmoor_dev.json", R"({"project_info": {"project_id": "halvarmoor-dev"}})");
    auto config = OnlineConfig::Instance();
    struct Case {
        Stage stage;
        const char* name;
        const char* project;
    } cases[] = {{Stage::RELEASE, "[DEFAULT]", ""}, {Stage::DEV, "Dev", "halvarmoor-dev"}};
    // The same configuration object is initialized again for each stage, so the second round also
    // shows that the development application replaces the release one.
    for (const Case& c : cases) {
        BuildSettings::Settings()->DeploymentStage = c.stage;
        auto init = config->Initialize();
        Await(init);
        ASSERT_TRUE(config->GetApp());
        EXPECT_EQ(config->GetApp()->name, c.name);
        EXPECT_EQ(config->GetApp()->projectId, c.project);
        EXPECT_TRUE(config->GetApp()->client);
    }
    // A staging build whose options file is missing creates nothing and keeps what it had.
    BuildSettings::Settings()->DeploymentStage = Stage::STAGING;
    auto init = config->Initialize();
    Await(init);
    // Initialize does not fail for the missing file, so a caller has to look at the application
    // itself to see which one is in use.
    EXPECT_EQ(config->GetApp()->name, "Dev");
    // The build settings outlive the test, so the stage is put back for the tests that follow.
    BuildSettings::Settings()->DeploymentStage = Stage::RELEASE;
}

TEST_F(OnlineFixture, EveryMenuOpeningAndDialogAnswerIsReported) {
    Start();
    // Listening has to begin before the first menu opens, or that opening would not be reported.
    OnlineAnalytics::ListenToMenus();
    SceneManager::Register("Menus", [](Scene&) {});
    // The menus made below are scene objects, so an empty scene is loaded first and given one
    // frame.
    SceneManager::LoadScene("Menus");
    Engine::Frame(1.0 / 30);
    auto make = [](const std::string& id) {
        Ref<Menu> menu = Object::Create(id)->AddComponent<Menu>();
        menu->SetId(id);
        return menu;
    };
    auto menus = Menu::MenuManager::Instance();
    menus->Open(make("LibraryMenu"), eOpenContext::mainmenu, {}, nullptr);
    Ref<MultiDialog> dialog = Object::Create("purchase_gems")->AddComponent<MultiDialog>();
    dialog->SetId("purchase_gems");
    // The dialog opens while the library is still open, so the library is reported as the previous
    // menu.
    menus->Open(dialog, eOpenContext::game_hud, {}, nullptr);
    dialog->Press({1, "okay", "Okay"});

    auto console = Console();
    std::vector<std::string> seen;
    // Only the two kinds of event under test are collected, so whatever else was reported does not
    // disturb the comparison. Each becomes one line of text, in the order sent.
    for (auto& e : console->Events().Since("engine", 0))
        if (e.name == "menu_begin")
            seen.push_back(e.name + " " + e.parameters["menu_id"].get<std::string>() + " " +
                           e.parameters["menu_open_context"].get<std::string>() + " " +
                           e.parameters["menu_previous"].get<std::string>());
        else if (e.name == "modal_decision")
            seen.push_back(e.name + " " + e.parameters["modal_id"].get<std::string>() + " " +
                           e.parameters["modal_option_id"].get<std::string>());
    // The first menu has no predecessor and reports "none". The dialog counts as a menu too, so
    // its opening is reported before its answer.
    EXPECT_EQ(seen, (std::vector<std::string>{"menu_begin LibraryMenu mainmenu none",
                                              "menu_begin purchase_gems game_hud LibraryMenu",
                                              "modal_decision purchase_gems okay"}));
}

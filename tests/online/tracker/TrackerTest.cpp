#include "online/OnlineFixture.h"

#include "foundation/utils/Utils.h"
#include "online/tracker/BugSubmit.h"
#include "online/tracker/ClickupSingleton.h"
#include "online/tracker/HalvarmoorDeployment.h"

#if __has_include(<httplib.h>)
#include <httplib.h>

#include <thread>

namespace {

/// A loopback tracker that answers what each test sets and remembers what it was sent.
struct LoopbackTracker : OnlineFixture {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards the two lists below, which the handler fills on the server's threads while the test
    // reads them on its own.
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<std::string> files;
    int status = 200;
    std::string answer = "{}";

    void SetUp() override {
        OnlineFixture::SetUp();
        auto handler = [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lock(mutex);
            // The target is kept as it came over the wire, still percent-encoded, which is what
            // the encoding test compares.
            paths.push_back(q.method + " " + q.target);
            // Form parts without a file name are plain fields and are passed over.
            for (auto& [name, file] : q.files)
                if (!file.filename.empty()) files.push_back(name + "|" + file.filename + "|" + file.content_type);
            r.status = status;
            r.set_content(answer, "application/json");
        };
        // Registered ahead of the catch-all pattern because httplib takes the first GET route that
        // matches; put after it, the time request would get the JSON answer.
        server.Get("/get_utc_time", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("2026-12-29T02:00:00Z", "text/plain");
        });
        server.Get(".*", handler);
        server.Post(".*", handler);
        server.Put(".*", handler);
        // The system picks a free port, and binding before the thread starts makes the number
        // known here. A failed bind gives a negative port.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the server listens is lost, and the join would wait for ever.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ClickupSingleton::Connect("http://127.0.0.1:" + std::to_string(port) + "/api/v2/", "pk_test");
    }
    void TearDown() override {
        server.stop();
        // If SetUp stopped at its port check, the thread never started, and joining it would
        // throw.
        if (thread.joinable()) thread.join();
        OnlineFixture::TearDown();
    }
    // Drives the task to its end and hands out its result. A failed task's exception passes
    // through to the caller, which the failed connection test relies on.
    template <typename T>
    T Run(Task<T> t) {
        Await(t);
        return t.Result();
    }
};

} // namespace

TEST_F(LoopbackTracker, StatusAndTopLevelErrorCodeDecideTheOutcome) {
    // An error status fails whatever the body holds, and a status of 200 still fails when the body
    // has ECODE as a top-level key. The last case has the same letters inside a value and inside
    // another word, so a plain text search would wrongly reject it.
    struct Case {
        int status;
        std::string body;
        bool ok;
    } cases[] = {
        {200, R"({"id": "t1"})", true},
        {502, "<html>Bad Gateway</html>", false},
        {400, R"({"err": "Token invalid", "ECODE": "OAUTH_025"})", false},
        {200, R"({"ECODE": "ITEM_015"})", false},
        {200, R"({"name": "Crash in DECODE step", "description": "ECODE"})", true},
    };
    for (const Case& c : cases) {
        status = c.status;
        answer = c.body;
        EXPECT_EQ(Run(ClickupSingleton::Put(ClickupSingleton::Address({"task", "t1"}), "{}")), c.ok)
            << c.status << c.body;
        // Post gives a pair, with success first, and must judge the same cases as Put does.
        EXPECT_EQ(Run(ClickupSingleton::Post(ClickupSingleton::Address({"task", "t1", "tag", "x"}), "")).first, c.ok);
    }
}

TEST_F(LoopbackTracker, SegmentsAreEncodedAndTheScreenshotTravelsAsAPng) {
    answer = R"({"id": "86abc"})";
    // The length is given outright: 8 bytes of PNG signature and 4 of filler.
    std::string png("\x89PNG\r\n\x1a\n....", 12);
    // One call makes two requests: the first creates the task, the second uploads the picture to
    // the id taken from the first one's answer, 86abc. The slashes in the list id must become %2F,
    // or the address would have extra path segments.
    auto [ok, task] =
        Run(ClickupSingleton::CreateTask("90/../1", "Bug; in \"quotes\"\nline two", "CH0001", "", std::nullopt, png));
    EXPECT_TRUE(ok);
    EXPECT_EQ(task["id"], "86abc");
    // A raw question mark would start the query part and cut the tag short.
    EXPECT_TRUE(Run(ClickupSingleton::AddTag("86abc", "needs review?")));
    std::lock_guard lock(mutex);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "POST /api/v2/list/90%2F..%2F1/task");
    EXPECT_EQ(paths[1], "POST /api/v2/task/86abc/attachment");
    EXPECT_EQ(paths[2], "POST /api/v2/task/86abc/tag/needs%20review%3F");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "attachment|attachment.png|image/png");
}

TEST_F(LoopbackTracker, TheServerTimeComesFromTheAddressInTheSettings) {
    OnlineSettings s = OnlineSettings::Get();
    // The setting holds only scheme, host and port; the client adds the path /get_utc_time that
    // the server answers.
    s.serverTimeUrl = "http://127.0.0.1:" + std::to_string(port);
    OnlineSettings::Set(s);
    auto time = Utils::GetCurrentTime();
    Await(time);
    EXPECT_EQ(datetime::ToText(time.Result()), "2026-12-29T02:00:00Z");
}

TEST_F(LoopbackTracker, AFailedConnectionAnswersFalseAndFailsTheTaskItCouldNotCreate) {
    // Nothing is expected to listen on port 1, so the connection itself fails. Put can report that
    // as false, but CreateTask has no task to return and throws.
    ClickupSingleton::Connect("http://127.0.0.1:1/api/v2/", "pk_test");
    EXPECT_THROW(Run(ClickupSingleton::CreateTask("l1", "name", "", "", std::nullopt, std::nullopt)), std::exception);
    EXPECT_FALSE(Run(ClickupSingleton::Put(ClickupSingleton::Address({"task", "t"}), "{}")));
}
#endif

TEST(TrackerBodies, TheTaskBodyIsCompactValidJsonWithSemicolonsRemoved) {
    EXPECT_EQ(ClickupSingleton::CreateTaskBody("Name", "open", "", std::nullopt),
              R"({"name": "Name","status": "open"})");
    // Empty texts and absent fields are left out altogether, not written as empty values; with
    // nothing given the body is just {}.
    EXPECT_EQ(ClickupSingleton::CreateTaskBody("Name", "", "", std::nullopt), R"({"name": "Name"})");
    // The arguments are name, status, description and fields. Semicolons go from the name, the
    // description, the field ids and the text values, while the status keeps its own: "st;x" stays
    // as it is.
    std::string body = ClickupSingleton::CreateTaskBody(
        "a;b \"c\"\\", "st;x", "one;\ntwo",
        ClickupSingleton::Fields{{"f;1", 3}, {"f2", true}, {"f3", std::string("x;y")}});
    // Parsing proves that the quotes, the backslash and the line break were escaped, and lets the
    // values be compared unescaped.
    auto j = io::ParseJson(body);
    ASSERT_TRUE(j) << body;
    EXPECT_EQ((*j)["name"], "ab \"c\"\\");
    EXPECT_EQ((*j)["description"], "one\ntwo");
    EXPECT_EQ((*j)["status"], "st;x");
    EXPECT_EQ((*j)["custom_fields"][0]["id"], "f1");
    EXPECT_EQ((*j)["custom_fields"][0]["value"], 3);
    EXPECT_EQ((*j)["custom_fields"][2]["value"], "xy");
    EXPECT_EQ(ClickupSingleton::CreateTaskBody("", "", "", std::nullopt), "{}");
}

TEST_F(OnlineFixture, ABugFiledInAStoryReachesTheStandInTracker) {
    Start();
    auto books = BugSubmit::StartOverlay();
    Await(books);
    EXPECT_EQ(books.Result(), (std::vector<std::string>{"None", "The Lighthouse"}));

    std::string png("\x89PNG\r\n\x1a\nrest", 12);
    // "None" heads the list of books as a choice of no book; filing under it answers false, and
    // the single task counted below shows that nothing was created.
    auto none = BugSubmit::SubmitBug("None", "CH0001", "Nothing", "x", png);
    Await(none);
    EXPECT_FALSE(none.Result());
    auto filed = BugSubmit::SubmitBug("The Lighthouse", "CH0002", "Bubble hides the face",
                                      BugSubmit::Description("CH0002", "SN0003", "Dialog 12"), png);
    Await(filed);
    EXPECT_TRUE(filed.Result());
    auto console = Console();
    auto tasks = console->Issues().Tasks("bl-1");
    ASSERT_EQ(tasks.size(), 1u);
    // The chapter id given to SubmitBug becomes the task's status.
    EXPECT_EQ(tasks[0].status, "CH0002");
    EXPECT_EQ(tasks[0].description, "CH0002\nSN0003\nDialog 12\n");
    auto files = console->Issues().Attachments(tasks[0].id);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename, "attachment.png");
    EXPECT_EQ(files[0].bytes, png);

    // From the game without a screen to capture: the task still goes, without a picture.
    auto fromGame = BugSubmit::SubmitFromGame("The Lighthouse", "No picture", "CH0003", "SN0001", "");
    Await(fromGame);
    EXPECT_TRUE(fromGame.Result());
    console = Console();
    tasks = console->Issues().Tasks("bl-1");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].description, "CH0003\nSN0001\n\n");
    EXPECT_TRUE(console->Issues().Attachments(tasks[1].id).empty());
}

TEST_F(OnlineFixture, AChapterStatusUpdatesItsTaskAndMakesNoDuplicateWhenListingFails) {
    Start();
    auto connect = HalvarmoorDeployment::Connect();
    Await(connect);
    DeploymentSceneInfo info{"SR0001", "BK0000", "CH0001", "SN0001"};
    // The first update creates the task, named after the chapter; the second has to find it by
    // that name and change its status.
    auto first = HalvarmoorDeployment::UpdateChapterStatus(info, "staging");
    Await(first);
    auto second = HalvarmoorDeployment::UpdateChapterStatus(info, "live");
    Await(second);
    // Makes tracker requests fail. An update that took a failed listing for an empty one would
    // create a second CH0001. The update's result is not read; only what the tracker holds
    // afterwards counts.
    device::Conditions::Set("fail", "task");
    auto failing = HalvarmoorDeployment::UpdateChapterStatus(info, "broken");
    Await(failing);
    device::Conditions::Set("fail", "");
    auto console = Console();
    auto tasks = console->Issues().Tasks("dl-1");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, "CH0001");
    // "live" is from the second update, so "broken" never arrived.
    EXPECT_EQ(tasks[0].status, "live");
}

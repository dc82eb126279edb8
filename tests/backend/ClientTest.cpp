#include "backend/Client.h"
#include "FullDisk.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

class ClientTest : public ::testing::Test {
protected:
    fs::path dir;
    std::shared_ptr<std::atomic<bool>> online = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::string> fail = std::make_shared<std::string>();

    void SetUp() override {
        dir = fs::temp_directory_path() / ("hv-client-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Engine::Shutdown();
        fs::remove_all(dir);
    }
    std::unique_ptr<backend::Client> Open(const std::string& phone = "phone") {
        backend::Client::Options o;
        o.backendFolder = (dir / "backend").string();
        o.queueFile = (dir / (phone + "-queue.db")).string();
        auto on = online;
        auto f = fail;
        o.isOnline = [on] { return on->load(); };
        o.failText = [f] { return *f; };
        std::string error;
        auto c = backend::Client::Open(o, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    /// Runs frames until the task is done, as the game's loop would.
    template <typename T>
    static void Await(Task<T>& t, backend::Client& c) {
        for (int i = 0; i < 200 && !t.IsDone(); ++i) {
            c.Drain();
            Engine::Frame(1.0 / 30);
        }
        ASSERT_TRUE(t.IsDone());
    }
};

} // namespace

TEST_F(ClientTest, CallsApplyInIssueOrderSoAReadSeesEveryEarlierWrite) {
    auto c = Open();
    c->Merge("Users/u1", {{"gems", 500}}).Detach();
    c->Merge("Users/u1", {{"gems", 480}}).Detach(); // a debit...
    c->Merge("Users/u1", {{"gems", 530}}).Detach(); // ...then a credit: neither is lost
    auto read = c->Get("Users/u1");
    Await(read, *c);
    EXPECT_EQ((*read.Result())["gems"], 530);
}

TEST_F(ClientTest, OfflineReadsFailAndWritesWaitInAQueueThatSurvivesAKill) {
    {
        auto c = Open();
        *online = false;
        c->Merge("Users/u1", {{"gems", 7}}).Detach();
        auto read = c->Get("Users/u1");
        Await(read, *c);
        EXPECT_THROW(read.Result(), backend::ServiceError);
        EXPECT_EQ(c->PendingWrites(), 1u);
        // The process goes away with the write still queued.
    }
    *online = true;
    auto c = Open();
    auto read = c->Get("Users/u1");
    Await(read, *c);
    EXPECT_EQ((*read.Result())["gems"], 7);
    EXPECT_EQ(c->PendingWrites(), 0u);
}

TEST_F(ClientTest, AFullDiskLosesNoWriteAndTheyGoOutInOrderOnceThereIsRoom) {
    const std::string big(1 << 20, 'x'); // more than either journal holds already
    // The phone reads its own waiting writes; another phone shows what the backend holds.
    auto other = Open("other");
    auto gems = [](backend::Client& c) {
        auto read = c.Get("Users/u1");
        Await(read, c);
        return read.Result() ? read.Result()->value("gems", 0) : 0;
    };
    /// Reads until the backend holds `want` gems, while the worker's pauses between tries pass.
    auto settle = [&](int want) {
        for (int i = 0; i < 100 && gems(*other) != want; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return gems(*other);
    };
    {
        auto c = Open();
        c->Merge("Users/u1", {{"gems", 500}}).Detach();
        ASSERT_EQ(gems(*c), 500);
        {
            // Neither the queue nor the backend can grow: the calls still succeed, nothing is dropped.
            FullDisk full;
            c->Merge("Users/u1", {{"gems", 480}, {"closet", big}}).Detach();
            c->Merge("Users/u1", {{"gems", 530}}).Detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            EXPECT_EQ(c->PendingWrites(), 2u);
            EXPECT_EQ(gems(*other), 500);
            EXPECT_EQ(gems(*c), 530);
        }
        EXPECT_EQ(settle(530), 530) << "the writes go out in order once there is room";
        EXPECT_EQ(c->PendingWrites(), 0u);

        // Offline on a full disk the writes wait in memory, and move into the queue once it has room.
        *online = false;
        {
            FullDisk full;
            c->Merge("Users/u1", {{"gems", 510}, {"closet", big + "y"}}).Detach();
            c->Merge("Users/u1", {{"gems", 560}}).Detach();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_EQ(c->PendingWrites(), 2u);
    }
    *online = true;
    auto c = Open(); // a later start: what was held is in the queue file now
    EXPECT_EQ(settle(560), 560);
    auto read = c->Get("Users/u1");
    Await(read, *c);
    EXPECT_EQ(read.Result()->value("closet", "").size(), big.size() + 1);
}

TEST_F(ClientTest, ARefusedWriteWaitsAtTheHeadAndThePhoneReadsItsOwnWritesMeanwhile) {
    int waiting = 0, flowing = 0;
    int hook = Log::AddHook([&](LogLevel, std::string_view text, std::string_view) {
        waiting += text.find("writes wait") != std::string_view::npos;
        flowing += text.find("go out again") != std::string_view::npos;
    });
    auto other = Open("other"); // shows what the backend holds
    auto get = [](backend::Client& c, const std::string& path) {
        auto read = c.Get(path);
        Await(read, c);
        return read.Result().value_or(Json());
    };
    auto ids = [](backend::Client& c, Task<std::vector<backend::Document>> read) {
        Await(read, c);
        std::vector<std::string> out;
        for (const auto& d : read.Result()) out.push_back(d.id);
        return out;
    };
    auto expectOwn = [&](backend::Client& c) {
        Json user = get(c, "Users/u1");
        EXPECT_EQ(user["gems"], 80);
        EXPECT_EQ(user["owned"], Json::array({"TopA"}));
        EXPECT_EQ(ids(c, c.List("Users/u1/Books")), (std::vector<std::string>{"b1", "b2"}));
        EXPECT_EQ(ids(c, c.List("Users/u1/Books", 1)), (std::vector<std::string>{"b1"}));
        // b2 left chapter 1 in a write not sent yet; b1 came to it.
        EXPECT_EQ(ids(c, c.Group("Books", {{backend::Filter::Kind::Equal, "chapter", 1}})),
                  (std::vector<std::string>{"b1"}));
        EXPECT_TRUE(get(c, "Users/u1/Books/b3").is_null()) << "deleted in a waiting write";
    };
    {
        auto c = Open();
        for (const char* book : {"b2", "b3"})
            c->Merge(std::string("Users/u1/Books/") + book, {{"chapter", 1}}).Detach();
        c->Merge("Users/u1", {{"gems", 100}}).Detach();
        ASSERT_EQ(get(*c, "Users/u1")["gems"], 100);

        *fail = "b1";
        c->Merge("Users/u1/Books/b1", {{"chapter", 1}}).Detach(); // refused, so everything after waits behind
        c->Merge("Users/u1", {{"gems", 80}}).Detach();
        c->UpdateArray("Users/u1", "owned", "TopA", false).Detach();
        c->Merge("Users/u1/Books/b2", {{"chapter", 2}}).Detach();
        c->Delete("Users/u1/Books/b3").Detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // a few tries
        EXPECT_EQ(c->PendingWrites(), 5u);
        EXPECT_EQ(get(*other, "Users/u1")["gems"], 100);
        expectOwn(*c);
    }
    // A start while the backend still refuses: the writes wait in the profile, and read the same.
    auto c = Open();
    EXPECT_EQ(c->PendingWrites(), 5u);
    expectOwn(*c);

    *fail = "";
    for (int i = 0; i < 100 && c->PendingWrites() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Engine::Frame(1.0 / 30);
    }
    EXPECT_EQ(c->PendingWrites(), 0u);
    expectOwn(*other);
    Engine::Frame(1.0 / 30);
    Log::RemoveHook(hook);
    EXPECT_EQ(waiting, 2) << "one line each time the writes start waiting, not one a try";
    EXPECT_EQ(flowing, 1);
}

TEST_F(ClientTest, TheFailConditionRefusesMatchingCalls) {
    auto c = Open();
    *fail = "Products";
    auto read = c->Get("Products/p1");
    Await(read, *c);
    EXPECT_THROW(read.Result(), backend::ServiceError);
    auto other = c->Get("Users/u1");
    Await(other, *c);
    EXPECT_FALSE(other.Result().has_value());
}

TEST_F(ClientTest, ListenersHearTheStateAtOnceThenChangesMadeByAnotherPhone) {
    auto a = Open("a");
    auto b = Open("b");
    std::vector<std::string> seen;
    a->Listen("Status/CurrentStatus",
              [&](const std::optional<Json>& doc) { seen.push_back(doc ? (*doc).value("status", "?") : "none"); });
    double t = 0;
    auto runUntil = [&](size_t n) {
        for (int i = 0; i < 100 && seen.size() < n; ++i) {
            a->Poll(t += 0.3);
            a->Drain();
            Engine::Frame(1.0 / 30);
        }
    };
    runUntil(1);
    for (const char* status : {"Live", "Maintenance"}) {
        auto write = b->Merge("Status/CurrentStatus", {{"status", status}});
        Await(write, *b);
        runUntil(seen.size() + 1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "Live", "Maintenance"}));
}

// At shutdown a task resumed by an answer that was already in must end, not start another call whose
// answer no frame will ever bring (its frame would stay allocated for good).
TEST_F(ClientTest, ATaskResumedAtShutdownStartsNoFurtherCallAndEnds) {
    struct Answer {
        std::coroutine_handle<>* slot;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const noexcept { *slot = h; }
        void await_resume() const noexcept {}
    };
    auto c = Open();
    auto waiter = std::make_shared<std::coroutine_handle<>>();
    bool answered = false, ended = false;
    auto then = [](Answer answer, backend::Client* client, bool& answered, bool& ended) -> Task<> {
        struct End {
            bool& ended;
            ~End() { ended = true; }
        } end{ended};
        co_await answer;
        answered = true;
        co_await client->ServerTime();
    };
    then(Answer{waiter.get()}, c.get(), answered, ended).Detach();
    ASSERT_TRUE(*waiter);
    tasks::Post([waiter] { waiter->resume(); }); // an answer that is in when the game ends
    Engine::Shutdown();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ended) << "the task ended instead of waiting on a call that nothing will answer";
}

/*
 * Runs the HTTP client against a small server in the same process, and is compiled only where
 * httplib is available. The server listens on its own thread and each route answers with what it
 * received, so the tests check a request by reading the response body. Http::Send, Get and Put
 * return tasks that need frames to finish, which Await supplies; SendNow gives its answer
 * directly.
 */
#if __has_include(<httplib.h>)
#include "engine/io/Http.h"
#include "engine/core/Engine.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

using io::Http;
using io::HttpRequest;
using io::HttpResponse;

namespace {

/// A loopback server on 127.0.0.1 with a few routes that report what they got.
class HttpTest : public ::testing::Test {
protected:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;

    void SetUp() override {
        server.Get("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // Sends the request's token back as a response header, so one call checks headers in
            // both directions.
            r.set_header("X-Seen", q.get_header_value("X-Token"));
            r.set_content("got " + q.get_param_value("q"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such thing", "text/plain");
        });
        server.Put("/doc", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.method + " " + q.get_header_value("Content-Type") + " " + q.body, "text/plain");
        });
        server.Post("/upload", [](const httplib::Request& q, httplib::Response& r) {
            std::string out;
            // One entry per part: name, file name, type, size and the first four bytes, closed by
            // a semicolon.
            for (auto& [name, file] : q.files)
                out += name + "|" + file.filename + "|" + file.content_type + "|" +
                       std::to_string(file.content.size()) + "|" + file.content.substr(0, 4) + ";";
            r.set_content(out, "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex);
            // Holds the answer back until TearDown sets the flag, or for ten seconds at most, so
            // that the client's time limit runs out first.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            r.set_content("late", "text/plain");
        });
        // Binding before the thread starts means the port is known, and Url usable, by the time a
        // test begins.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the server listens is lost, and the join would wait for ever.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The flag is set under the mutex so that a waiting /slow handler cannot miss it. The handler
    // has to be let go before the server's thread is joined, and the join must come before the
    // thread member is destroyed.
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    /// Runs frames until the task is done; the answer arrives in a task phase.
    static HttpResponse Await(Task<HttpResponse>& task) {
        // Gives up after 5000 rounds of at least 2 ms, roughly ten seconds, so a lost answer
        // cannot hang the loop.
        for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
            Engine::Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return task.Result();
    }
};

} // namespace

TEST_F(HttpTest, GetPutAndStatus) {
    // Unescaped, the "&" would end the parameter and the server would see only "a b".
    auto get = Http::Get(Url("/echo?q=") + Http::EscapeSegment("a b&c"), {{"X-Token", "secret-1"}});
    HttpResponse r = Await(get);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "got a b&c");
    // Header names are looked up without regard to case.
    EXPECT_EQ(r.Header("x-seen"), "secret-1");
    EXPECT_EQ(r.Header("content-type"), "text/plain");

    auto put = Http::Put(Url("/doc"), R"({"a":1})", "application/json");
    r = Await(put);
    EXPECT_EQ(r.body, R"(PUT application/json {"a":1})");

    auto missing = Http::Get(Url("/missing"));
    r = Await(missing);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.error.empty()) << "an answer is not a failed transfer";
    EXPECT_EQ(r.body, "no such thing");
}

TEST_F(HttpTest, MultipartUploadCarriesNameFilenameAndType) {
    HttpRequest q;
    q.method = "POST";
    q.url = Url("/upload");
    // 4 bytes of signature and 70000 of filling make the 70004 expected below.
    std::string png = "\x89PNG" + std::string(70000, '\x01');
    q.form.push_back({"attachment", png, "shot 1.png", "image/png", ""});
    q.form.push_back({"note", "hello", "", "", ""});
    auto task = Http::Send(q);
    HttpResponse r = Await(task);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_NE(r.body.find("attachment|shot 1.png|image/png|70004|\x89PNG;"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("note||"), std::string::npos) << r.body;
}

TEST_F(HttpTest, TimeOutAndRefusalAreFailuresAndTheMainThreadGoesOn) {
    HttpRequest q;
    q.url = Url("/slow");
    q.timeoutSeconds = 0.3;
    auto task = Http::Send(q);
    EXPECT_FALSE(task.IsDone()) << "the request runs on a worker";
    HttpResponse r = Await(task);
    // Status 0 means that no HTTP answer came at all; the reason is then in error. The 404 above
    // is the opposite case, with a status and no error.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("no answer within"), std::string::npos) << r.error;

    HttpRequest injected;
    injected.url = Url("/echo");
    // Written out as it stands, the line break would start a second header, so the request must
    // fail with an error.
    injected.headers = {{"X-Token", "a\r\nX-Admin: 1"}};
    EXPECT_FALSE(Http::SendNow(injected).error.empty());

    HttpRequest closed;
    closed.url = "http://127.0.0.1:1/nothing";
    EXPECT_EQ(Http::SendNow(closed).status, 0);
    HttpRequest file;
    file.url = "file:///etc/passwd";
    EXPECT_FALSE(Http::SendNow(file).error.empty()) << "only http and https";
}

// The slash is escaped too, so a whole path becomes a single segment. A space becomes %20 rather
// than a plus, and the two UTF-8 bytes of the umlaut are escaped one by one.
TEST(Http, EscapeSegment) { EXPECT_EQ(Http::EscapeSegment("Users/ab c\xC3\xBC~-_."), "Users%2Fab%20c%C3%BC~-_."); }
#endif

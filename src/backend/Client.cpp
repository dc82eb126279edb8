#include "backend/Client.h"

#include "backend/Database.h"
#include "backend/WaitingWrites.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace backend {

namespace {

/// Completion shared between the worker and the awaiting task on the main thread.
template <typename T>
struct Result {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
};
template <>
struct Result<void> {
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
};

template <typename T>
struct ResultAwaiter {
    std::shared_ptr<Result<T>> r;
    bool await_ready() const { return r->done; }
    void await_suspend(std::coroutine_handle<> h) const { r->waiter = h; }
    void await_resume() const { tasks::ResumeCheck(); }
};

bool Contains(const std::string& haystack, const std::string& needle) {
    return !needle.empty() && haystack.find(needle) != std::string::npos;
}

/// A write waiting in memory.
using Held = WaitingWrites::Write;

/// The pauses between tries while writes cannot go out.
constexpr std::chrono::milliseconds FIRST_RETRY{500}, LAST_RETRY{16000};

} // namespace

struct Client::Impl {
    Options options;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Database> queue;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    bool busy = false;
    std::thread worker;

    struct Listener {
        int id;
        std::string path;
        std::function<void(const std::optional<Json>&)> callback;
    };
    std::vector<Listener> listeners; // main thread only
    int nextListener = 1;
    int64_t seenCounter = -1; // worker only
    double lastPoll = -1e9;
    bool pollQueued = false;
    /// Completions posted to the main thread check it, in case the client is gone by then.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    /// Writes that the queue file could not take (a full disk), in order after every queued one.
    /// They move into the file once it has room, or go out from memory meanwhile.
    std::deque<Held> held; // under mutex
    /// While writes cannot go out, the worker waits longer between tries (worker only). The pauses
    /// are on the game's wall clock, which a driver moves with its frames.
    Clock::WallTime retryAt{};
    std::chrono::milliseconds retryPause{0};
    std::string stuckOn; // worker only: why writes are waiting, empty when they flow
    /// A write came since the last try (under mutex). It is tried at once, pause or not, so that a
    /// write the backend takes again (a delete before a reboot, say) is not held behind the pause.
    bool freshWrite = false;

    void Run() {
        while (true) {
            std::function<void()> job;
            bool fresh = false;
            {
                std::unique_lock lock(mutex);
                // With writes waiting offline, look again now and then for the network.
                wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping || !jobs.empty(); });
                if (jobs.empty()) {
                    if (stopping) return;
                    busy = true;
                } else {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                    busy = true;
                }
                fresh = std::exchange(freshWrite, false);
            }
            if (fresh || RetryDue()) {
                try {
                    FlushQueue();
                    Flowing();
                } catch (const std::exception& e) {
                    Stuck(e.what());
                }
            }
            try {
                if (job) job();
            } catch (const std::exception& e) {
                tasks::PostFromAnyThread(
                    [what = std::string(e.what())] { Log::Warning("Client", "Run", "backend call failed: {}", what); });
            }
            {
                std::lock_guard lock(mutex);
                busy = false;
            }
            wake.notify_all();
        }
    }

    bool RetryDue() const {
        Clock::WallTime now = Clock::UtcNow();
        // A clock set back by more than the pause would otherwise hold the writes for as long.
        return now >= retryAt || retryAt - now > retryPause;
    }

    /// Writes cannot go out for now: the pause before the next try doubles up to a limit, and
    /// the log says so once, not at every try.
    void Stuck(const std::string& why) {
        retryPause = std::clamp(retryPause * 2, FIRST_RETRY, LAST_RETRY);
        retryAt = Clock::UtcNow() + retryPause;
        if (!stuckOn.empty()) return;
        stuckOn = why;
        tasks::PostFromAnyThread([why] {
            Log::Warning("Client", "FlushQueue", "writes wait ({}); trying again in longer and longer pauses", why);
        });
    }
    void Flowing() {
        retryPause = std::chrono::milliseconds(0);
        if (stuckOn.empty()) return;
        stuckOn.clear();
        tasks::PostFromAnyThread([] { Log::Info("Client", "FlushQueue", "waiting writes go out again"); });
    }

    /// Applies one write to the backend. Throws when it may succeed later: the backend is busy, its
    /// disk full, or it refused the write for now. The write then stays at the head of the queue and
    /// is tried again, so that no later write overtakes it. Only a write that no backend could ever
    /// apply (a path that names no document, say) is dropped, with a log line.
    void Apply(const std::string& op, const std::string& path, const std::string& payload) {
        if (Contains(path, options.failText())) throw ServiceError("write refused: " + path);
        try {
            Json p = io::ParseJson(payload).value_or(Json::object());
            if (op == "merge") backend->Docs().Merge(path, p);
            else if (op == "delete") backend->Docs().Delete(path);
            else if (op == "array")
                backend->Docs().UpdateArray(path, p.value("field", ""), p["value"], p.value("remove", false));
            else if (op == "event") backend->Events().Append(path, p.value("name", ""), p["parameters"]);
            else if (op == "key") backend->Events().SetCustomKey(path, p.value("value", ""));
        } catch (const DatabaseError& e) {
            if (e.IsTransient()) throw;
            tasks::PostFromAnyThread([what = std::string(e.what())] {
                Log::Info("OnlineCloudDatabase", "Write", "write failed: {}", what);
            });
        }
    }

    /// The document writes still waiting, in file then memory (worker only, as the flush is).
    WaitingWrites Waiting() {
        std::vector<Held> writes;
        std::lock_guard lock(mutex);
        Database::Statement st(*queue, "SELECT op, path, payload FROM queue WHERE op IN ('merge', 'array', 'delete') "
                                       "ORDER BY id");
        while (st.Step()) writes.push_back({st.Text(0), st.Text(1), st.Text(2)});
        writes.insert(writes.end(), held.begin(), held.end());
        return WaitingWrites(writes);
    }

    // Reads answer with this phone's waiting writes over the backend's copy: a write that the
    // backend refused or has not had yet is newer than what it holds.
    std::optional<Json> Read(const std::string& path) { return Waiting().Get(path, backend->Docs().Get(path)); }
    std::vector<Document> ReadList(const std::string& collectionPath, int limit) {
        WaitingWrites waiting = Waiting();
        if (!waiting.TouchesCollection(collectionPath)) return backend->Docs().List(collectionPath, limit);
        return waiting.List(collectionPath, backend->Docs().List(collectionPath), limit);
    }
    std::vector<Document> ReadGroup(const std::string& collection, const std::vector<Filter>& filters) {
        WaitingWrites waiting = Waiting();
        if (!waiting.TouchesGroup(collection)) return backend->Docs().Group(collection, filters);
        return waiting.Group(collection, backend->Docs().Group(collection, {}), filters);
    }

    // Applies queued writes in order while the network is up: first those in the file, then those
    // held in memory. A transient failure throws and leaves the write at the head of the queue.
    void FlushQueue() {
        SpillHeld();
        while (options.isOnline()) {
            Database::Statement next(*queue, "SELECT id, op, path, payload FROM queue ORDER BY id LIMIT 1");
            if (!next.Step()) break;
            int64_t id = next.Int(0);
            std::string op = next.Text(1), path = next.Text(2), payload = next.Text(3);
            next.Reset();
            Apply(op, path, payload);
            Database::Statement done(*queue, "DELETE FROM queue WHERE id = ?");
            done.Bind(1, id);
            done.Run();
        }
        while (options.isOnline()) {
            Held write;
            {
                std::lock_guard lock(mutex);
                if (held.empty()) return;
                write = held.front();
            }
            Apply(write.op, write.path, write.payload);
            std::lock_guard lock(mutex);
            held.pop_front();
        }
    }

    /// Moves the writes held in memory into the queue file, all or none, once it has room.
    void SpillHeld() {
        std::lock_guard lock(mutex);
        if (held.empty()) return;
        try {
            Database::Transaction transaction(*queue);
            for (const Held& write : held) {
                Database::Statement st(*queue, "INSERT INTO queue(op, path, payload) VALUES(?, ?, ?)");
                st.BindAll(write.op, write.path, write.payload);
                st.Run();
            }
            transaction.Commit();
            held.clear();
        } catch (const DatabaseError&) {
            // Still no room: they go out from memory.
        }
    }

    void Enqueue(const std::string& op, const std::string& path, const Json& payload) {
        // On the caller's thread, so that a kill right after the call still keeps the write.
        std::lock_guard lock(mutex);
        freshWrite = true;
        std::string text = io::DumpJson(payload, -1);
        if (held.empty()) {
            try {
                Database::Statement st(*queue, "INSERT INTO queue(op, path, payload) VALUES(?, ?, ?)");
                st.BindAll(op, path, text);
                st.Run();
                return;
            } catch (const DatabaseError& e) {
                // A full disk: the write waits in memory rather than failing the caller, and is
                // lost only if the game ends before there is room or network again.
                if (!e.IsStorage()) throw;
                Log::Warning("Client", "Enqueue", "the write queue cannot grow ({}); writes wait in memory", e.what());
            }
        }
        held.push_back({op, path, std::move(text)});
    }

    /// Runs fn on the worker; the task resumes on the main thread.
    template <typename T, typename F>
    Task<T> Call(std::string path, bool needsNetwork, F fn) {
        // A task that unwinds at shutdown starts no more calls: their answers would never come back,
        // and the task would stay suspended with its frame allocated for good.
        tasks::ResumeCheck();
        auto r = std::make_shared<Result<T>>();
        tasks::BackgroundStarted();
        Post([this, r, fn = std::move(fn), path, needsNetwork]() mutable {
            try {
                if (needsNetwork && !options.isOnline()) throw ServiceError("no network");
                if (Contains(path, options.failText())) throw ServiceError("call refused: " + path);
                if constexpr (std::is_void_v<T>) fn();
                else r->value.emplace(fn());
            } catch (...) {
                r->error = std::current_exception();
            }
            tasks::PostFromAnyThread([r] {
                r->done = true;
                if (auto h = std::exchange(r->waiter, {})) h.resume();
            });
            tasks::BackgroundFinished();
        });
        co_await ResultAwaiter<T>{r};
        if (r->error) std::rethrow_exception(r->error);
        if constexpr (!std::is_void_v<T>) co_return std::move(*r->value);
    }
};

Client::Client(std::unique_ptr<Impl> impl) : myImpl(std::move(impl)) {}

Client::~Client() {
    *myImpl->alive = false;
    {
        std::lock_guard lock(myImpl->mutex);
        myImpl->stopping = true;
    }
    myImpl->wake.notify_all();
    if (myImpl->worker.joinable()) myImpl->worker.join();
}

std::unique_ptr<Client> Client::Open(Options options, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->backend = Backend::Open(options.backendFolder, options.seedFolder, error);
    if (!impl->backend) return nullptr;
    try {
        impl->queue = std::make_unique<Database>(options.queueFile, false);
        impl->queue->Exec("CREATE TABLE IF NOT EXISTS queue(id INTEGER PRIMARY KEY AUTOINCREMENT, op TEXT NOT NULL, "
                          "path TEXT NOT NULL, payload TEXT NOT NULL)");
    } catch (const std::exception& e) {
        if (error) *error = std::string("The write queue in the profile cannot be opened: ") + e.what() + ".";
        return nullptr;
    }
    impl->options = std::move(options);
    Impl* raw = impl.get();
    impl->worker = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<Client>(new Client(std::move(impl)));
}

Task<std::optional<Json>> Client::Get(std::string path) {
    return myImpl->Call<std::optional<Json>>(path, true, [this, path] { return myImpl->Read(path); });
}

Task<std::vector<Document>> Client::List(std::string collectionPath, int limit) {
    return myImpl->Call<std::vector<Document>>(
        collectionPath, true, [this, collectionPath, limit] { return myImpl->ReadList(collectionPath, limit); });
}

Task<std::vector<Document>> Client::Group(std::string collection, std::vector<Filter> filters) {
    return myImpl->Call<std::vector<Document>>(
        collection, true, [this, collection, filters] { return myImpl->ReadGroup(collection, filters); });
}

Task<> Client::Merge(std::string path, Json fields) {
    myImpl->Enqueue("merge", path, fields);
    return myImpl->Call<void>("", false, [] {});
}

Task<> Client::UpdateArray(std::string path, std::string field, Json value, bool remove) {
    myImpl->Enqueue("array", path, Json{{"field", field}, {"value", value}, {"remove", remove}});
    return myImpl->Call<void>("", false, [] {});
}

Task<> Client::Delete(std::string path) {
    myImpl->Enqueue("delete", path, Json::object());
    return myImpl->Call<void>("", false, [] {});
}

void Client::LogEvent(std::string kind, std::string name, Json parameters) {
    myImpl->Enqueue("event", kind, Json{{"name", name}, {"parameters", parameters}});
    myImpl->Post([] {});
}

void Client::SetCustomKey(std::string key, std::string value) {
    myImpl->Enqueue("key", key, Json{{"value", value}});
    myImpl->Post([] {});
}

Task<bool> Client::Download(std::string storagePath, std::string localTarget) {
    return myImpl->Call<bool>(storagePath, true, [this, storagePath, localTarget] {
        return myImpl->backend->Storage().Download(storagePath, localTarget);
    });
}

Task<bool> Client::Upload(std::string storagePath, std::string localFile) {
    return myImpl->Call<bool>(storagePath, true, [this, storagePath, localFile] {
        return myImpl->backend->Storage().PutFile(storagePath, localFile);
    });
}

Task<std::string> Client::CreateAnonymousUser() {
    return myImpl->Call<std::string>("Users", true, [this] { return myImpl->backend->Users().CreateAnonymousUser(); });
}

Task<bool> Client::UserExists(std::string uid) {
    return myImpl->Call<bool>(uid, true, [this, uid] { return myImpl->backend->Users().Exists(uid); });
}

Task<Identity::LinkResult> Client::Link(std::string uid, std::string provider, std::string subject) {
    return myImpl->Call<Identity::LinkResult>(
        uid, true, [this, uid, provider, subject] { return myImpl->backend->Users().Link(uid, provider, subject); });
}

Task<> Client::Unlink(std::string uid, std::string provider) {
    return myImpl->Call<void>(uid, true, [this, uid, provider] { myImpl->backend->Users().Unlink(uid, provider); });
}

Task<std::optional<std::string>> Client::FindByProvider(std::string provider, std::string subject) {
    return myImpl->Call<std::optional<std::string>>(subject, true, [this, provider, subject] {
        return myImpl->backend->Users().FindByProvider(provider, subject);
    });
}

Task<std::vector<std::string>> Client::Providers(std::string uid) {
    return myImpl->Call<std::vector<std::string>>(uid, true,
                                                  [this, uid] { return myImpl->backend->Users().Providers(uid); });
}

Task<std::optional<std::string>> Client::RedeemCustomToken(std::string token) {
    return myImpl->Call<std::optional<std::string>>(
        "Users", true, [this, token] { return myImpl->backend->Users().RedeemCustomToken(token); });
}

Task<std::map<std::string, std::string>> Client::FetchConfig() {
    return myImpl->Call<std::map<std::string, std::string>>("Config", true,
                                                            [this] { return myImpl->backend->Config().All(); });
}

Task<std::vector<Message>> Client::MessagesSince(int64_t afterId) {
    return myImpl->Call<std::vector<Message>>("Messages", true,
                                              [this, afterId] { return myImpl->backend->Push().Since(afterId); });
}

Task<double> Client::ServerTime() {
    return myImpl->Call<double>(
        "get_utc_time", true, [] { return std::chrono::duration<double>(Clock::UtcNow().time_since_epoch()).count(); });
}

Task<Tracker::Response> Client::TrackerRequest(Tracker::Request request) {
    return myImpl->Call<Tracker::Response>(request.path, true,
                                           [this, request] { return myImpl->backend->Issues().Handle(request); });
}

Task<> Client::EnsureTrackerList(std::string folder, std::string id, std::string name) {
    return myImpl->Call<void>("", false,
                              [this, folder, id, name] { myImpl->backend->Issues().EnsureList(folder, id, name); });
}

int Client::Listen(std::string documentPath, std::function<void(const std::optional<Json>&)> callback) {
    int id = myImpl->nextListener++;
    myImpl->listeners.push_back({id, documentPath, std::move(callback)});
    Impl* impl = myImpl.get();
    // The first snapshot arrives on a later frame, like any other.
    std::weak_ptr<bool> alive = impl->alive;
    impl->Post([impl, id, documentPath, alive] {
        if (!impl->options.isOnline()) return;
        // Changes from here on reach the listener through Poll.
        if (impl->seenCounter < 0) impl->seenCounter = impl->backend->Docs().ChangeCounter();
        auto doc = impl->Read(documentPath);
        tasks::PostFromAnyThread([impl, id, doc, alive] {
            if (alive.expired() || !*alive.lock()) return;
            auto listeners = impl->listeners;
            for (auto& l : listeners)
                if (l.id == id) l.callback(doc);
        });
    });
    return id;
}

void Client::StopListening(int id) {
    std::erase_if(myImpl->listeners, [id](const Impl::Listener& l) { return l.id == id; });
}

void Client::Poll(double now, double interval) {
    Impl* impl = myImpl.get();
    if (impl->listeners.empty() || now - impl->lastPoll < interval || impl->pollQueued) return;
    impl->lastPoll = now;
    impl->pollQueued = true;
    std::set<std::string> paths;
    for (auto& l : impl->listeners) paths.insert(l.path);
    std::weak_ptr<bool> alive = impl->alive;
    impl->Post([impl, paths, alive] {
        struct Clear {
            Impl* impl;
            std::weak_ptr<bool> alive;
            ~Clear() {
                tasks::PostFromAnyThread([i = impl, a = alive] {
                    if (auto p = a.lock(); p && *p) i->pollQueued = false;
                });
            }
        } clear{impl, alive};
        if (!impl->options.isOnline()) return;
        int64_t counter = impl->backend->Docs().ChangeCounter();
        if (impl->seenCounter < 0) impl->seenCounter = counter;
        if (counter == impl->seenCounter) return;
        auto changed = impl->backend->Docs().ChangedSince(impl->seenCounter);
        impl->seenCounter = counter;
        for (auto& path : changed) {
            if (!paths.count(path)) continue;
            auto doc = impl->Read(path);
            tasks::PostFromAnyThread([impl, path, doc, alive] {
                if (auto p = alive.lock(); !p || !*p) return;
                auto listeners = impl->listeners;
                for (auto& l : listeners)
                    if (l.path == path) l.callback(doc);
            });
        }
    });
}

size_t Client::PendingWrites() const {
    std::lock_guard lock(myImpl->mutex);
    Database::Statement st(*myImpl->queue, "SELECT COUNT(*) FROM queue");
    return (st.Step() ? size_t(st.Int(0)) : 0) + myImpl->held.size();
}

void Client::Drain() {
    std::unique_lock lock(myImpl->mutex);
    myImpl->wake.wait(lock, [this] { return myImpl->jobs.empty() && !myImpl->busy; });
}

} // namespace backend

#pragma once
// How a game reaches the stand-in backend: every call is asynchronous and runs on one worker thread
// in the order it was made, so a read sees every earlier write and a debit is never overtaken by the
// credit that follows it.
//
// Writes go first into a queue kept in the profile and leave it only once the backend applied them,
// so a write survives a kill and, with the network off, waits in order until it returns. A queue
// that a full disk stops from growing keeps further writes in memory, behind it; while writes cannot
// go out (a full disk, here or at the backend, or a write that the backend refused) the worker tries
// again in ever longer pauses, the first write first. Reads answer with the phone's own waiting
// writes laid over what the backend holds, so that they never go back behind them. Reads and
// downloads fail while the network is off, or when their path contains the device's "fail" text.

#include "backend/Backend.h"
#include "engine/core/Task.h"
#include "engine/io/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

/// A call that did not reach the backend or that the backend refused.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Client {
public:
    struct Options {
        std::string backendFolder;
        std::string seedFolder;
        std::string queueFile; // in the profile
        /// Whether the device has a network now (read on the worker).
        std::function<bool()> isOnline = [] { return true; };
        /// A text that makes every call whose path contains it fail ("" for none).
        std::function<std::string()> failText = [] { return std::string(); };
    };

    /// Opens the backend and the write queue; queued writes of an earlier run go out first.
    /// Answers null with one sentence in `error` on failure.
    static std::unique_ptr<Client> Open(Options options, std::string* error = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // ---- documents ----
    Task<std::optional<Json>> Get(std::string path);
    Task<std::vector<Document>> List(std::string collectionPath, int limit = -1);
    Task<std::vector<Document>> Group(std::string collection, std::vector<Filter> filters);
    /// Queued writes: the task completes when the write is applied (offline, or while writes wait: when
    /// it is queued).
    Task<> Merge(std::string path, Json fields);
    Task<> UpdateArray(std::string path, std::string field, Json value, bool remove);
    Task<> Delete(std::string path);

    // ---- files ----
    /// Downloads to `localTarget` (through a temporary name); false on any failure.
    Task<bool> Download(std::string storagePath, std::string localTarget);
    Task<bool> Upload(std::string storagePath, std::string localFile);

    // ---- identity ----
    Task<std::string> CreateAnonymousUser();
    Task<bool> UserExists(std::string uid);
    Task<Identity::LinkResult> Link(std::string uid, std::string provider, std::string subject);
    Task<> Unlink(std::string uid, std::string provider);
    Task<std::optional<std::string>> FindByProvider(std::string provider, std::string subject);
    Task<std::vector<std::string>> Providers(std::string uid);
    /// Spends a custom token: the user it signs in as, or none when it is unknown, used or expired.
    Task<std::optional<std::string>> RedeemCustomToken(std::string token);

    // ---- configuration, messages, logs ----
    Task<std::map<std::string, std::string>> FetchConfig();
    Task<std::vector<Message>> MessagesSince(int64_t afterId);
    /// Fire-and-forget event logs; they queue like writes.
    void LogEvent(std::string kind, std::string name, Json parameters);
    void SetCustomKey(std::string key, std::string value);

    // ---- server time and the stand-in tracker ----
    /// The service's UTC time as seconds since the epoch (the engine's wall clock, which a driver may move).
    Task<double> ServerTime();
    /// One request to the stand-in issue tracker.
    Task<Tracker::Response> TrackerRequest(Tracker::Request request);
    /// Makes a tracker list when missing (the settings name each book's lists).
    Task<> EnsureTrackerList(std::string folder, std::string id, std::string name);

    // ---- listeners ----
    /// Calls back on the main thread with the document's fields (null when absent): once soon after
    /// registration, then after each change, also one made by another process. Polls while online.
    int Listen(std::string documentPath, std::function<void(const std::optional<Json>&)> callback);
    void StopListening(int id);
    /// Called once a frame (any phase) to poll listeners at most every `interval` seconds.
    void Poll(double now, double interval = 0.25);

    /// Writes waiting in the profile's queue, or in memory while the queue cannot grow.
    size_t PendingWrites() const;
    /// Blocks until the worker is idle (tests and orderly quit).
    void Drain();

private:
    struct Impl;
    explicit Client(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> myImpl;
};

} // namespace backend

/*
 * Turns a type and a relative path into a file, runs that type's loader on it in two steps and
 * caches the asset. Both load calls look in the cache, then among the pending loads, and only then
 * search the disk and enter a new Pending. Its first step runs in Prepare, on a worker or, when
 * none has begun, on the main thread inside Finish. Finish then runs the second step once, takes
 * the load off the pending map, caches a good result and posts the waiting coroutines. The maps
 * behind S() have no lock, so only the main thread may touch them.
 */
#include "engine/io/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Jobs.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"

#include <cxxabi.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

namespace io {

namespace {

// Held by shared_ptr so that a load under way keeps the loader it began with when another is
// registered for the type. An empty `prepare` means that all the work is done in `finish`.
struct Loader {
    std::vector<std::string> extensions;
    Resources::ErasedPrepare prepare;
    Resources::ErasedFinish finish;
};

using Key = std::pair<std::type_index, std::string>;

/// One load under way. The stage is shared with the worker; everything after it is the main thread's.
struct Pending {
    // Whoever moves the stage from Queued to Running under the mutex does the preparing, so it
    // happens once even when a worker and the main thread both come for it.
    enum class Stage { Queued, Running, Prepared };
    Key key;
    std::string file;
    std::shared_ptr<Loader> loader;
    std::mutex mutex;
    std::condition_variable prepared;
    Stage stage = Stage::Queued;
    std::shared_ptr<void> value;
    std::exception_ptr error;

    // Not the same as Stage::Prepared: it is set by Finish on the main thread, just before the
    // loader's second step, and guards that step against running twice.
    bool finished = false;
    std::shared_ptr<void> result;
    std::vector<std::coroutine_handle<>> waiters;

    Pending(Key k) : key(std::move(k)) {}
};

struct State {
    std::map<std::type_index, std::shared_ptr<Loader>> loaders;
    std::map<Key, std::shared_ptr<void>> cache;
    std::map<Key, std::shared_ptr<Pending>> pending;
};

// The demangled name is allocated with malloc, hence the free, which accepts null. When demangling
// fails the raw name is used.
std::string TypeName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

std::shared_ptr<BytesAsset> ReadBytes(const std::string& file) {
    auto bytes = Path::ReadFile(file);
    return bytes ? std::make_shared<BytesAsset>(BytesAsset{std::move(*bytes)}) : nullptr;
}

std::shared_ptr<void> PrepareBytes(const std::string& file) { return ReadBytes(file); }

State MakeState() {
    State s;
    // The second step moves the string out of the prepared bytes, so a large text is not copied.
    s.loaders[typeid(TextAsset)] = std::make_shared<Loader>(Loader{
        {".txt", ".json", ".csv", ".xml", ".yaml", ".md", ".html"},
        &PrepareBytes,
        [](std::shared_ptr<void> bytes, const std::string&) -> std::shared_ptr<void> {
            if (!bytes) return nullptr;
            return std::make_shared<TextAsset>(TextAsset{std::move(static_cast<BytesAsset*>(bytes.get())->bytes)});
        }});
    s.loaders[typeid(BytesAsset)] = std::make_shared<Loader>(
        Loader{{".bytes", "*"}, &PrepareBytes, [](std::shared_ptr<void> bytes, const std::string&) { return bytes; }});
    return s;
}

State& S() {
    // Never destroyed: at exit the assets it holds would tear down objects, templates and textures
    // after the engine's own state and the renderer are gone.
    static State* s = [] {
        auto* state = new State(MakeState());
        // A restarted engine has destroyed every object, templates' trees among them, and cut short the
        // loads under way, which would never finish: its new run loads afresh (the loaders stay).
        Engine::Restarted().Add([state] {
            // This drops only the maps' references: a worker or coroutine that still holds a
            // Pending keeps it alive.
            state->cache.clear();
            state->pending.clear();
        });
        return state;
    }();
    return *s;
}

/// Resource paths are relative to the store's root, whether or not they start with "/".
std::string Normal(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return Path::Clean(path);
}

// Answers the first existing file in the order of the loader's extensions, or "" when there is
// none. For "*" the folder is listed: with the path "ui/logo" the stem is "logo", so "logo.png"
// matches because a dot follows the stem, while "logo2.png" and a bare "logo" do not.
std::string FindFile(const Loader& loader, const std::string& path) {
    const std::string& root = Folders::Data();
    if (path.empty() || root.empty()) return {};
    for (const std::string& ext : loader.extensions) {
        if (ext == "*") {
            auto folder = Path::Join(root, Path::Parent(path));
            std::string stem(Path::FileName(path));
            if (!folder) continue;
            for (const std::string& name : Path::List(*folder))
                if (name.size() > stem.size() && name.starts_with(stem) && name[stem.size()] == '.') {
                    std::string file = *folder + "/" + name;
                    if (Path::IsFile(file)) return file;
                }
            continue;
        }
        auto file = Path::Join(root, path + ext);
        if (file && Path::IsFile(*file)) return *file;
    }
    return {};
}

void Prepare(Pending& p) {
    std::shared_ptr<void> value;
    std::exception_ptr error;
    try {
        if (p.loader->prepare) value = p.loader->prepare(p.file);
    } catch (...) {
        // An exception must not escape on the worker; it is carried in the Pending and logged by
        // Finish.
        error = std::current_exception();
    }
    // The loader has already run by now, so the mutex is held only for the handover. Value and
    // error are set before the stage, because a waiter reads them as soon as it sees Prepared.
    std::lock_guard lock(p.mutex);
    p.value = std::move(value);
    p.error = error;
    p.stage = Pending::Stage::Prepared;
    p.prepared.notify_all();
}

void LogFailure(const Pending& p, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Resources", "Load", "{} as {} failed: {}", p.key.second, TypeName(p.key.first), e.what());
    } catch (...) {
        Log::Error("Resources", "Load", "{} as {} failed", p.key.second, TypeName(p.key.first));
    }
}

/// Finishes a load on the main thread, preparing it here first when no worker has taken it.
std::shared_ptr<void> Finish(const std::shared_ptr<Pending>& p) {
    if (p->finished) return p->result;
    {
        std::unique_lock lock(p->mutex);
        if (p->stage == Pending::Stage::Queued) {
            p->stage = Pending::Stage::Running;
            // Prepare locks the same mutex, so keeping it here would deadlock.
            lock.unlock();
            Prepare(*p);
        } else {
            p->prepared.wait(lock, [&] { return p->stage == Pending::Stage::Prepared; });
        }
    }
    if (p->finished) return p->result; // finished meanwhile by a nested load
    p->finished = true;
    auto& s = S();
    // After a restart has cleared the map, a newer load may stand under the same key; the
    // comparison keeps an old load from removing it.
    if (auto it = s.pending.find(p->key); it != s.pending.end() && it->second == p) s.pending.erase(it);
    if (p->error) {
        LogFailure(*p, p->error);
    } else {
        try {
            p->result = p->loader->finish(std::move(p->value), p->file);
        } catch (...) {
            LogFailure(*p, std::current_exception());
        }
    }
    p->value.reset();
    // A failed load leaves nothing in the cache, so the next request searches and loads again.
    if (p->result) s.cache[p->key] = p->result;
    // Posted, not resumed here, so that no waiter's code runs in the middle of this call. By then
    // the result is in place for them to read.
    for (auto h : std::exchange(p->waiters, {})) tasks::Post([h] { h.resume(); });
    return p->result;
}

// Carries no value: the awaiting coroutine reads `result` from the Pending afterwards, which is
// null when the load failed. The waiter list needs no lock, as it is used on the main thread only.
struct PendingAwaiter {
    std::shared_ptr<Pending> pending;
    bool await_ready() const noexcept { return pending->finished; }
    void await_suspend(std::coroutine_handle<> h) const { pending->waiters.push_back(h); }
    void await_resume() const { tasks::ResumeCheck(); }
};

} // namespace

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedPrepare prepare,
                               ErasedFinish finish) {
    // Replaces an earlier loader of the type; assets already cached stay as they are.
    S().loaders[type] = std::make_shared<Loader>(Loader{std::move(extensions), std::move(prepare), std::move(finish)});
}

bool Resources::HasLoaderErased(std::type_index type) { return S().loaders.contains(type); }

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    auto& s = S();
    Key key{type, Normal(path)};
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    // The copy matters: Finish erases this map entry, and a reference into it would dangle from
    // there on.
    if (auto it = s.pending.find(key); it != s.pending.end()) return Finish(std::shared_ptr<Pending>(it->second));
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) return nullptr;
    auto p = std::make_shared<Pending>(key);
    p->loader = loader->second;
    p->file = FindFile(*p->loader, key.second);
    if (p->file.empty()) return nullptr;
    s.pending[key] = p;
    return Finish(p);
}

Task<std::shared_ptr<void>> Resources::LoadAsyncErased(std::type_index type, std::string path) {
    auto& s = S();
    Key key{type, Normal(path)};
    if (auto it = s.cache.find(key); it != s.cache.end()) co_return it->second;
    if (auto it = s.pending.find(key); it != s.pending.end()) {
        // Finish takes the entry out of the map before the waiters resume, so this coroutine needs
        // its own reference to reach the result.
        std::shared_ptr<Pending> p = it->second;
        co_await PendingAwaiter{p};
        co_return p->result;
    }
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) co_return nullptr;
    auto p = std::make_shared<Pending>(key);
    p->loader = loader->second;
    p->file = FindFile(*p->loader, key.second);
    if (p->file.empty()) co_return nullptr;
    s.pending[key] = p;
    if (p->loader->prepare) {
        // The worker holds the Pending by value, so it stays valid even if the maps are cleared
        // while the job is queued.
        co_await Jobs::Run([p] {
            {
                std::lock_guard lock(p->mutex);
                if (p->stage != Pending::Stage::Queued) return; // forced on the main thread meanwhile
                p->stage = Pending::Stage::Running;
            }
            Prepare(*p);
        });
    } else {
        co_await NextFrame{}; // a main-thread loader runs in the task phase, not inside the caller
    }
    // If LoadErased has finished this load in the meantime, this just answers the stored result.
    co_return Finish(p);
}

bool Resources::IsLoadedErased(std::type_index type, std::string_view path) {
    return S().cache.contains(Key{type, Normal(path)});
}

bool Resources::IsPendingErased(std::type_index type, std::string_view path) {
    return S().pending.contains(Key{type, Normal(path)});
}

// Searches the disk only; nothing is loaded, cached or marked as pending.
std::string Resources::LocateErased(std::type_index type, std::string_view path) {
    auto loader = S().loaders.find(type);
    return loader == S().loaders.end() ? std::string() : FindFile(*loader->second, Normal(path));
}

size_t Resources::UnloadUnused() {
    // An asset let go of may have been the last holder of others in the cache (a template's tree
    // holds its model and pictures): the store looks again until nothing more goes. The assets are
    // freed outside the walk over the cache.
    auto& cache = S().cache;
    size_t total = 0;
    for (;;) {
        std::vector<std::shared_ptr<void>> unused;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                // Moved out before the erase, so the asset outlives its entry and its destructor
                // runs only when `unused` goes at the end of the round.
                unused.push_back(std::move(it->second));
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        if (unused.empty()) return total;
        // With a template that alone holds a cached model, round one drops the template, round two
        // finds the model with a count of 1 and drops it, and round three finds nothing and
        // answers 2.
        total += unused.size();
    }
}

// Makes a single pass, unlike the untyped version, so assets of other types that are released by
// it stay cached until a later call.
size_t Resources::UnloadUnusedErased(std::type_index type) {
    return std::erase_if(S().cache,
                         [&](const auto& entry) { return entry.first.first == type && entry.second.use_count() == 1; });
}

// Loads under way are not touched and still enter the cache when they finish.
void Resources::Clear() { S().cache.clear(); }

std::vector<Resources::Loaded> Resources::List() {
    std::vector<Loaded> out;
    // One owner is the cache itself, so 0 marks an asset that UnloadUnused would drop.
    for (auto& [key, asset] : S().cache) out.push_back({key.second, TypeName(key.first), asset.use_count() - 1});
    std::sort(out.begin(), out.end(),
              [](const Loaded& a, const Loaded& b) { return a.path != b.path ? a.path < b.path : a.type < b.type; });
    return out;
}

} // namespace io

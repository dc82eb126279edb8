#pragma once
// The resource store: assets in the read-only data folder, addressed by a relative path without
// extension and by the C++ type wanted, so that one PNG serves as a texture or as a sprite. The
// layers above register a loader per type (which extensions it reads, what may run on a worker, what
// must finish on the main thread). Loaded assets are shared and cached: UnloadUnused drops those
// that only the cache holds, and holders keep theirs. An absent asset is none, never an error.
// Main thread only, except the prepare step of a loader.

#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace io {

/// Built-in: any text file (".txt", ".json", ".csv", ".xml", ".yaml", ".md", ".html").
struct TextAsset {
    std::string text;
};
/// Built-in: the bytes of a file, ".bytes" first, else a file of that name with any extension.
struct BytesAsset {
    std::string bytes;
};

class Resources {
public:
    using ErasedPrepare = std::function<std::shared_ptr<void>(const std::string& file)>;
    using ErasedFinish = std::function<std::shared_ptr<void>(std::shared_ptr<void> prepared, const std::string& file)>;

    /// A loader that runs wholly on the main thread (it may touch GL). `extensions` are tried in
    /// order, each with its dot; "*" at the end takes a file of that name with any extension.
    template <typename T>
    static void Register(std::vector<std::string> extensions,
                         std::function<std::shared_ptr<T>(const std::string& file)> load) {
        RegisterErased(
            typeid(T), std::move(extensions), nullptr,
            [load = std::move(load)](std::shared_ptr<void>, const std::string& file) -> std::shared_ptr<void> {
                return load(file);
            });
    }
    /// A loader in two steps: `prepare` reads and decodes on a worker (it must not touch objects or
    /// GL), `finish` makes the asset on the main thread. Either may answer none for a bad file.
    template <typename T, typename P>
    static void Register(std::vector<std::string> extensions,
                         std::function<std::shared_ptr<P>(const std::string& file)> prepare,
                         std::function<std::shared_ptr<T>(P& prepared)> finish) {
        RegisterErased(
            typeid(T), std::move(extensions),
            [prepare = std::move(prepare)](const std::string& file) -> std::shared_ptr<void> { return prepare(file); },
            [finish = std::move(finish)](std::shared_ptr<void> prepared, const std::string&) -> std::shared_ptr<void> {
                if (!prepared) return nullptr;
                return finish(*static_cast<P*>(prepared.get()));
            });
    }
    template <typename T>
    static bool HasLoader() {
        return HasLoaderErased(typeid(T));
    }

    /// The asset at once: from the cache, by finishing a pending load, or loaded now. None when
    /// absent, unloadable or of a type with no loader.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    /// The asset, prepared on a worker where its loader allows and finished on the main thread.
    /// Several loads of one asset share one piece of work.
    template <typename T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path) {
        std::shared_ptr<void> asset = co_await LoadAsyncErased(typeid(T), std::move(path));
        co_return std::static_pointer_cast<T>(std::move(asset));
    }
    /// Whether the cache holds the asset, and whether a load of it is under way.
    template <typename T>
    static bool IsLoaded(std::string_view path) {
        return IsLoadedErased(typeid(T), path);
    }
    template <typename T>
    static bool IsPending(std::string_view path) {
        return IsPendingErased(typeid(T), path);
    }
    /// Finishes a pending load now (waiting for its worker if it has started); its awaiters resume
    /// in the next task phase.
    template <typename T>
    static std::shared_ptr<T> FinishPending(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    /// The file that a load would read, or "" when there is none.
    template <typename T>
    static std::string Locate(std::string_view path) {
        return LocateErased(typeid(T), path);
    }

    /// Drops cached assets that nobody else holds; answers how many.
    static size_t UnloadUnused();
    /// The same for the assets of one type only.
    template <typename T>
    static size_t UnloadUnused() {
        return UnloadUnusedErased(typeid(T));
    }
    /// Empties the cache; holders keep their assets.
    static void Clear();

    struct Loaded {
        std::string path;
        std::string type; // the C++ type's name
        long owners;      // holders besides the cache
    };
    /// What the cache holds, sorted by path.
    static std::vector<Loaded> List();

    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static Task<std::shared_ptr<void>> LoadAsyncErased(std::type_index type, std::string path);

private:
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedPrepare prepare,
                               ErasedFinish finish);
    static bool HasLoaderErased(std::type_index type);
    static bool IsLoadedErased(std::type_index type, std::string_view path);
    static bool IsPendingErased(std::type_index type, std::string_view path);
    static std::string LocateErased(std::type_index type, std::string_view path);
    static size_t UnloadUnusedErased(std::type_index type);
};

} // namespace io

#pragma once
// What the character's item setters share: the catalogue look-up with its default and messages, and
// the guard a build step puts around each awaited setter.

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "foundation/assets/AssetLoader.h"

#include <memory>
#include <string>

namespace human_steps {

/// The item of a setter, else its default after the contract's error; none (after a second error) when
/// the default is missing too.
template <typename T>
std::shared_ptr<T> Resolve(const char* method, const char* what, const char* keyWord, const std::string& objectName,
                           const std::string& address, const char* fallback) {
    if (auto item = AssetLoader::GetItem<T>(address)) return item;
    Log::Error("Human", method, "failed to get {} item (human: {}{}{})", what, objectName, keyWord, address);
    if (auto item = AssetLoader::GetItem<T>(fallback)) return item;
    Log::Error("Human", method, "failed to get default {} item (human: {}{}{})", what, objectName, keyWord, address);
    return nullptr;
}

/// An asset of the catalogue; none after a logged failure.
template <typename T>
Task<std::shared_ptr<T>> Load(const char* method, std::string address) {
    try {
        co_return co_await AssetLoader::GetAssetTask<T>(std::move(address));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", method, "{}", e.what());
    }
    co_return nullptr;
}

/// A step's awaited setter: its failure is logged and the step goes on.
inline Task<> Guarded(const char* method, Task<> call) {
    try {
        co_await std::move(call);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", method, "{}", e.what());
    }
}

} // namespace human_steps

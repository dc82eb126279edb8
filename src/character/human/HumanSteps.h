#pragma once
// What the character's setters share: the catalogue look-up with its default and messages, the logged
// load, the guard a build step puts around each awaited setter, and the body of a strength setter.

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "foundation/assets/AssetLoader.h"

#include <memory>
#include <string>

namespace human_steps {

/// How one setter finds its catalogue item: the setter's name, what the item is ("hair color"), the
/// key word before the address (" color: ") and the default address. Each error reads "failed to get
/// <what> item (human: <object name><key word><address>)", and "failed to get default <what> item
/// (human: ..." when the default is missing too; the flags are where a setter's texts differ.
struct ItemLookup {
    const char* method;
    const char* what;
    const char* keyWord;
    const char* fallback;
    bool namesFallback = false; // the second error names the default address, not the asked-for one
    bool sameTexts = false;     // the second error says what the first one said
    bool closed = true;         // false: both errors end without the closing bracket
};

/// The item of a setter, else its default after the first error; none (after a second error) when
/// the default is missing too.
template <typename T>
std::shared_ptr<T> Resolve(const ItemLookup& l, const std::string& objectName, const std::string& address) {
    if (auto item = AssetLoader::GetItem<T>(address)) return item;
    const char* close = l.closed ? ")" : "";
    Log::Error("Human", l.method, "failed to get {} item (human: {}{}{}{}", l.what, objectName, l.keyWord, address,
               close);
    if (auto item = AssetLoader::GetItem<T>(l.fallback)) return item;
    Log::Error("Human", l.method, "failed to get {}{} item (human: {}{}{}{}", l.sameTexts ? "" : "default ", l.what,
               objectName, l.keyWord, l.namesFallback ? l.fallback : address, close);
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

/// A strength setter of the make-up or the hair: writes the record and the composited textures'
/// parameter of the same name, and with bake renders the texture it changes.
#define HV_HUMAN_STRENGTH(NAME, RENDER)                                                                                \
    void Human::Set##NAME(float strength, bool bake) {                                                                 \
        if (myActiveHumanConfig) myActiveHumanConfig->Prop##NAME(strength);                                            \
        if (myHumanVirtualTexture) myHumanVirtualTexture->Set##NAME(strength);                                         \
        if (Baking(bake)) RENDER();                                                                                    \
    }

/*
 * Forwards requests of the online classes to functions that the layers above have connected, and
 * falls back to a default where a function is empty. All state is static: one set of hooks, the
 * list of shown messages and a reboot counter.
 */
#include "online/OnlineHooks.h"

#include "engine/core/Log.h"

namespace {

// Stands in for a dialog when none can be drawn, so callers that poll IsOpen still see it open
// until somebody calls Close.
class KeptDialog : public OnlineHooks::Dialog {
public:
    bool IsOpen() const override { return myOpen; }
    void Close() override { myOpen = false; }

private:
    bool myOpen = true;
};

std::vector<OnlineHooks::Message>& Shown() {
    static std::vector<OnlineHooks::Message> shown;
    return shown;
}
int ourReboots = 0;

} // namespace

OnlineHooks& OnlineHooks::Get() {
    static OnlineHooks hooks;
    return hooks;
}

std::shared_ptr<OnlineHooks::Dialog> OnlineHooks::ShowMessage(Message message) {
    Shown().push_back(message);
    // The message is recorded whether or not a dialog hook exists. At 201 entries the oldest is
    // dropped, which keeps the list at 200.
    if (Shown().size() > 200) Shown().erase(Shown().begin());
    if (Get().showMessage) return Get().showMessage(message);
    return std::make_shared<KeptDialog>();
}

void OnlineHooks::PlaySound(const std::string& clip) {
    if (Get().playSound) Get().playSound(clip);
}

void OnlineHooks::Mute(bool mute) {
    if (Get().muteAudio) Get().muteAudio(mute);
}

Task<std::string> OnlineHooks::Text(std::string package, std::string key, std::string fallback) {
    if (!Get().text) co_return fallback;
    std::optional<std::string> found = co_await Get().text(package, key);
    co_return found ? *found : fallback;
}

Task<> OnlineHooks::Reboot() {
    // Counted before the hook runs, so the count rises even when no reboot is connected.
    ++ourReboots;
    if (Get().reboot) co_await Get().reboot();
    else Log::Info("OnlineHooks", "Reboot", "no reboot connected");
}

std::optional<OnlineHooks::SceneIds> OnlineHooks::CurrentScene() {
    if (Get().currentScene) return Get().currentScene();
    return std::nullopt;
}

const std::vector<OnlineHooks::Message>& OnlineHooks::ShownMessages() { return Shown(); }
int OnlineHooks::Reboots() { return ourReboots; }

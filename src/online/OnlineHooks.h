#pragma once
// What the online side needs of the layers above it, which app/ connects at start-up: message
// dialogs, sounds and muting, the "System" texts, the reboot and the current scene. Without a
// connection a dialog is kept in memory (open until closed, where tests and drivers look), a text
// keeps its built-in value, and sounds and the reboot are logged.

#include "engine/core/Task.h"
#include "foundation/core/GameStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OnlineHooks {
public:
    struct Message {
        std::string id; // the dialog's text id, e.g. "no_connection"
        eOpenContext context = eOpenContext::none;
        std::string title, text;
        std::string picture; // "" or a dialog image name ("gems")
        bool canClose = true;
    };
    /// An open dialog; it counts as gone once closed.
    class Dialog {
    public:
        virtual ~Dialog() = default;
        virtual bool IsOpen() const = 0;
        virtual void Close() = 0;
    };
    /// The current scene's identifiers, when a story scene is current.
    struct SceneIds {
        std::string series, book, chapter, scene;
    };

    std::function<std::shared_ptr<Dialog>(const Message&)> showMessage;
    std::function<void(const std::string& clip)> playSound;
    std::function<void(bool mute)> muteAudio;
    /// Answers the text of a key of a package in the current language, or none.
    std::function<Task<std::optional<std::string>>(std::string package, std::string key)> text;
    std::function<Task<>()> reboot;
    std::function<std::optional<SceneIds>()> currentScene;

    static OnlineHooks& Get();

    // The calls the online classes make.
    static std::shared_ptr<Dialog> ShowMessage(Message message);
    static void PlaySound(const std::string& clip);
    static void Mute(bool mute);
    /// The text, or `fallback` when there is no lookup or the key is missing.
    static Task<std::string> Text(std::string package, std::string key, std::string fallback);
    static Task<> Reboot();
    static std::optional<SceneIds> CurrentScene();

    /// Every message shown in this run, newest last (kept for tests and the driver).
    static const std::vector<Message>& ShownMessages();
    static int Reboots();
};

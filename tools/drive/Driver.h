#pragma once
// The driver's protocol: one JSON command a line in, one JSON answer a line out, `{"ok": true, ...}`
// or `{"ok": false, "error": "..."}`. It plays the started game as a player or a phone could, on a
// clock that moves only on command, 30 frames a second whatever pace the game asks of the window
// ("stats" tells that pace), and draws a frame only when its pixels are needed. halvarmoor-drive
// feeds it standard input; the journeys in tests/ call it in-process.

#include <memory>
#include <string>
#include <string_view>

class Driver {
public:
    /// Takes over the clock (the wall clock turns virtual) and the log, and stops drawing. The game
    /// must be started already (App::Start).
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Answers one command with one line (without its newline).
    std::string Handle(std::string_view line);
    /// After "quit", or once the game itself asked to end.
    bool IsDone() const;

    /// Where the analytics sinks report: "events" hands the events out. `parametersJson` is a JSON
    /// object as text.
    static void RecordEvent(std::string_view sink, std::string_view name, std::string_view parametersJson);

private:
    struct State;
    std::unique_ptr<State> myState;
};

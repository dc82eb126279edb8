/*
 * Turns one line of JSON into calls on the running engine and folds the outcome into one line of
 * JSON. Handle looks the verb up in State::Commands, and the handler found there injects input,
 * changes conditions or reads state; handlers that need time to pass run it through State::Frame,
 * which steps the engine by a fixed amount. Failures travel as exceptions up to Handle, which
 * makes them answers. Log lines and analytics events arrive through callbacks and wait in two
 * bounded queues, each under its own mutex, until a command swaps them out. The event queue is
 * global because the static RecordEvent fills it; the log queue belongs to State.
 */
#include "drive/Driver.h"

#include "app/App.h"
#include "drive/ScreenElements.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePace.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/device/Conditions.h"
#include "engine/device/Input.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/services/OnlineAnalyticsSinks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

constexpr double FRAME_SECONDS = 1.0 / App::FRAME_RATE;
/// How long a frame waits at most for work off the main thread (a stuck worker must not hang the driver).
constexpr int BACKGROUND_WAIT_SECONDS = 10;
/// Longest single step or away, so that a typing slip cannot freeze the driver for days.
constexpr double MAX_SECONDS = 24 * 3600;
/// Log lines and events kept between two calls; the oldest go first.
constexpr size_t MAX_KEPT = 20000;

/// A command that cannot be done; its text becomes the answer's "error".
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns its text, because the log hook is handed a view that need not outlive the call.
struct LogLine {
    LogLevel level;
    std::string text;
};

// The parameters stay JSON text until Events parses them, so recording costs no more than three
// string copies.
struct Recorded {
    std::string sink, name, parameters;
};

std::mutex theEventsMutex;
std::deque<Recorded> theEvents;

// A missing key and an explicit null count alike: both give the fallback, or an error without one.
// A value of the wrong type is an error even where a fallback exists, so a drag with "seconds":"1"
// fails instead of quietly taking 0.3.
double Number(const Json& command, const char* key, std::optional<double> fallback = {}) {
    auto it = command.find(key);
    if (it == command.end() || it->is_null()) {
        if (fallback) return *fallback;
        throw CommandError(fmt::format("\"{}\" is missing", key));
    }
    if (!it->is_number()) throw CommandError(fmt::format("\"{}\" must be a number", key));
    double value = it->get<double>();
    // The range checks in FramesIn and Away compare with < and >, and a NaN would pass both, so it
    // has to be stopped here.
    if (!std::isfinite(value)) throw CommandError(fmt::format("\"{}\" must be a finite number", key));
    return value;
}

// Has no fallback: null, a number or a missing key is an error, while an empty string passes.
std::string Text(const Json& command, const char* key) {
    auto it = command.find(key);
    if (it == command.end() || !it->is_string()) throw CommandError(fmt::format("\"{}\" must be a text", key));
    return it->get<std::string>();
}

Vec2 Point(const Json& command, const char* key) {
    auto it = command.find(key);
    // The order of the tests matters: indexing a const JSON array past its end is undefined, so
    // the size is checked before either element is touched.
    if (it == command.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw CommandError(fmt::format("\"{}\" must be [x, y] in pixels from the top left", key));
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Percentiles by nearest rank on a sorted copy. With 10 values p50 is ceil(5) - 1 = index 4 and
// p99 is ceil(9.9) - 1 = index 9, the largest. An empty list is answered first, because both the
// rank and back() need at least one value.
Json Spread(std::vector<double> values) {
    if (values.empty()) return {{"p50", 0.0}, {"p99", 0.0}, {"max", 0.0}};
    std::sort(values.begin(), values.end());
    auto rank = [&](double p) { return values[size_t(std::ceil(p * double(values.size()))) - 1]; };
    return {{"p50", rank(0.5)}, {"p99", rank(0.99)}, {"max", values.back()}};
}

} // namespace

// The handlers are static functions that take the State, so that plain function pointers fit in
// the command table.
struct Driver::State {
    using Handler = Json (*)(State&, const Json&);

    // Guards lines, which the log hook appends to and LogLines swaps out.
    std::mutex logMutex;
    std::deque<LogLine> lines;
    int logHook = 0;
    int analyticsListener = 0;
    std::vector<double> updateMs, drawMs; // of the frames of the last step; draws of those that drew
    // Set by Quit, or by Frame when the engine asks to end, and not cleared again. Frames stops
    // early once it is true.
    bool done = false;

    /// One frame of 1/30 s; drawn (and shown) only when asked.
    void Frame(bool draw) {
        // The clock moves only on command: work begun in earlier frames (loads, backend calls) finishes
        // before the next one, so a run does not depend on how fast the machine is.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(BACKGROUND_WAIT_SECONDS);
        // Polls every 200 microseconds. When the deadline passes the frame runs all the same,
        // without an error.
        while (tasks::BackgroundInFlight() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Drawing is switched on for this one frame and off again below, so a later frame that was
        // not asked to draw stays undrawn.
        Engine::SetDrawEnabled(draw);
        Engine::Frame(FRAME_SECONDS);
        if (draw) App::Present();
        Engine::SetDrawEnabled(false);
        updateMs.push_back(Engine::LastUpdateMs());
        // An unchanged picture is not drawn again: such a frame has no draw to count.
        if (draw && gfx::Graphics::LastFrameDrawn()) drawMs.push_back(Engine::LastDrawMs());
        if (Engine::QuitRequested()) done = true;
    }
    // Clears the timings first, so that Stats describes the frames of the last command that ran
    // any, not a running total.
    void Frames(long count, bool draw) {
        updateMs.clear();
        drawMs.clear();
        for (long i = 0; i < count && !done; ++i) Frame(draw);
    }

    // Rounds to the nearest frame: at 30 frames a second 0.5 s gives 15 frames, and 0.01 s gives
    // 0.3, which rounds to none. The range check comes first and keeps the product well inside a
    // long.
    static long FramesIn(double seconds) {
        if (seconds < 0 || seconds > MAX_SECONDS)
            throw CommandError(fmt::format("seconds must lie between 0 and {}", MAX_SECONDS));
        return std::lround(seconds * App::FRAME_RATE);
    }

    static Json Step(State& s, const Json& c) {
        long frames = FramesIn(Number(c, "seconds"));
        // A "draw" that is present but not a boolean makes the JSON library throw, which Handle
        // turns into an error answer before a frame has run.
        bool draw = c.value("draw", false);
        s.Frames(frames, draw);
        return {{"frames", frames}, {"time", Clock::Time()}};
    }

    // Press and release go into separate frames, so that the game sees the pointer down for a
    // whole frame. Frame is called directly, which is why the timings are cleared by hand: both
    // frames then count in Stats.
    static Json Tap(State& s, const Json& c) {
        Vec2 at{float(Number(c, "x")), float(Number(c, "y"))};
        s.updateMs.clear();
        s.drawMs.clear();
        device::Input::InjectPointerDown(at);
        s.Frame(false);
        device::Input::InjectPointerUp(at);
        s.Frame(false);
        return Json::object();
    }

    static Json Drag(State& s, const Json& c) {
        Vec2 from = Point(c, "from"), to = Point(c, "to");
        // At least one move frame, so a drag of 0 seconds still travels and the division below has
        // no zero. The default 0.3 s gives 9 moves, 11 frames with the press and the release.
        long frames = std::max(1L, FramesIn(Number(c, "seconds", 0.3)));
        s.updateMs.clear();
        s.drawMs.clear();
        device::Input::InjectPointerDown(from);
        s.Frame(false);
        for (long i = 1; i <= frames; ++i) {
            // Counting from 1 makes the first move leave the start and the last one land exactly
            // on the target, one frame before the release there.
            device::Input::InjectPointerMove(glm::mix(from, to, float(i) / float(frames)));
            s.Frame(false);
        }
        device::Input::InjectPointerUp(to);
        s.Frame(false);
        return Json::object();
    }

    static Json Type(State& s, const Json& c) {
        device::Input::InjectText(Text(c, "text"));
        s.Frames(1, false);
        return Json::object();
    }

    static Json Key(State& s, const Json& c) {
        std::string name = Text(c, "name");
        // The name is checked before any frame runs, so an unknown key leaves the clock where it
        // was.
        if (!device::Input::InjectKey(name))
            throw CommandError(fmt::format("\"{}\" is not one of SDL's key names", name));
        s.Frames(2, false); // the press, then the release
        return Json::object();
    }

    static Json Shot(State& s, const Json& c) {
        std::string file = Text(c, "file");
        std::optional<gfx::Image> image;
        // The capture must be asked for before the frame it is to catch. The callback fills a
        // local, and an image still unset or empty after the drawn frame becomes an error.
        gfx::Graphics::CaptureNextFrame([&image](gfx::Image captured) { image = std::move(captured); });
        s.Frames(1, true);
        if (!image || image->Empty()) throw CommandError("no frame could be captured");
        std::string error;
        auto png = io::Png::Encode(image->width, image->height, image->rgba, false, &error);
        if (!png) throw CommandError(error);
        if (!io::AtomicFile::Write(file, *png, &error)) throw CommandError(error);
        return {{"file", file}, {"width", image->width}, {"height", image->height}};
    }

    static Json Set(State&, const Json& c) {
        std::string name = Text(c, "name");
        auto value = c.find("value");
        if (value == c.end()) throw CommandError("\"value\" is missing");
        // Strings go in as they are and other values in their JSON spelling, so true becomes
        // "true" and 1.5 becomes "1.5". The answer reads the condition back rather than echoing
        // the request.
        std::string text = value->is_string() ? value->get<std::string>() : value->dump();
        std::string error;
        if (!device::Conditions::Set(name, text, &error)) throw CommandError(error);
        return {{"name", name}, {"value", device::Conditions::Get(name)}};
    }

    // Plays leaving the game and coming back: focus goes, then the game pauses, the wall clock
    // jumps, and both are undone in reverse order. No frame runs here, so whatever the game does
    // in its next frame waits for a command that steps one.
    static Json Away(State&, const Json& c) {
        double seconds = Number(c, "seconds");
        // Its own limit, 34,560,000 seconds, is far above that of a step, because the time is
        // jumped over and not played frame by frame.
        if (seconds < 0 || seconds > 400 * 24 * 3600) throw CommandError("seconds must lie between 0 and 400 days");
        Engine::SetFocused(false);
        Engine::SetPaused(true);
        Clock::AdvanceWall(seconds);
        Engine::SetPaused(false);
        Engine::SetFocused(true);
        return Json::object();
    }

    static Json Prefs(State&, const Json&) {
        Json prefs = Json::object();
        for (const std::string& key : io::Prefs::Keys()) {
            // A key whose kind is unknown is read as a string.
            switch (io::Prefs::KindOf(key).value_or(io::Prefs::Kind::String)) {
            case io::Prefs::Kind::Int: prefs[key] = io::Prefs::GetInt(key); break;
            case io::Prefs::Kind::Float: prefs[key] = io::Prefs::GetFloat(key); break;
            case io::Prefs::Kind::String: prefs[key] = io::Prefs::GetString(key); break;
            }
        }
        return {{"prefs", std::move(prefs)}};
    }

    // Hands each kept line out once: the swap leaves the queue empty. The JSON is built after the
    // lock is released, so that threads that log are not held up meanwhile.
    static Json LogLines(State& s, const Json&) {
        std::deque<LogLine> taken;
        {
            std::lock_guard lock(s.logMutex);
            taken.swap(s.lines);
        }
        Json lines = Json::array();
        for (auto& line : taken) lines.push_back({{"level", LogLevelName(line.level)}, {"text", line.text}});
        return {{"lines", std::move(lines)}};
    }

    // Empties the queue under the lock and parses outside it, as LogLines does. Parameters that
    // are not valid JSON become an empty object, so one bad event does not cost the others.
    static Json Events(State&, const Json&) {
        std::deque<Recorded> taken;
        {
            std::lock_guard lock(theEventsMutex);
            taken.swap(theEvents);
        }
        Json events = Json::array();
        for (auto& e : taken)
            events.push_back({{"sink", e.sink},
                              {"name", e.name},
                              {"parameters", io::ParseJson(e.parameters).value_or(Json::object())}});
        return {{"events", std::move(events)}};
    }

    // The timings are those of the last command that ran frames. If none of its frames drew,
    // draw_ms shows zeros. Texture bytes are divided by 2^20, so 3,145,728 bytes read as 3.0.
    static Json Stats(State& s, const Json&) {
        const auto& render = gfx::Graphics::LastFrameStats();
        return {{"update_ms", Spread(s.updateMs)},
                {"draw_ms", Spread(s.drawMs)},
                {"triangles", render.triangles},
                {"draw_calls", render.drawCalls},
                {"objects", Object::LiveCount()},
                {"textures", gfx::Graphics::LiveTextures()},
                {"texture_mb", double(gfx::Texture::LiveBytes()) / (1 << 20)},
                // The pace the game asks of the window's loop; driven frames keep their fixed step.
                {"frame_rate", FramePace::TargetFrameRate()},
                {"vsync", FramePace::VSyncCount()}};
    }

    static Json Screen(State&, const Json&) {
        // Found, never made: reading the screen must not start the menu manager.
        Json menus = Json::array();
        bool loading = SceneManager::IsLoading();
        if (auto manager = SceneManager::FindObjectOfType<Menu::MenuManager>()) {
            for (const Ref<Menu>& menu : manager->Stack())
                if (menu) menus.push_back(menu->TypeName());
            loading = loading || manager->IsLoadingShown();
        }
        Json dialog;
        // Stays null when no dialog is open; with several open, the last one found is named.
        for (const Ref<MultiDialog>& open : SceneManager::FindObjectsOfType<MultiDialog>()) dialog = open->Id();
        Json elements = Json::array();
        for (const ScreenElement& e : VisibleElements()) {
            elements.push_back({{"name", e.name},
                                {"text", e.text},
                                {"rect", {e.rect.x, e.rect.y, e.rect.width, e.rect.height}},
                                {"control", e.control.empty() ? Json() : Json(e.control)}});
        }
        return {{"scene", SceneManager::ActiveScene().Name()},
                {"menus", std::move(menus)},
                {"dialog", std::move(dialog)},
                {"loading", loading},
                {"elements", std::move(elements)}};
    }

    // Just raises the flag. The answer to "quit" is still returned, and the caller sees IsDone
    // afterwards.
    static Json Quit(State& s, const Json&) {
        s.done = true;
        return Json::object();
    }

    // Built on the first call and shared from then on. A new command needs a handler above and a
    // row here.
    static const std::map<std::string, Handler, std::less<>>& Commands() {
        static const std::map<std::string, Handler, std::less<>> commands{
            {"step", &Step},    {"screen", &Screen}, {"tap", &Tap},     {"drag", &Drag}, {"type", &Type},
            {"key", &Key},      {"shot", &Shot},     {"set", &Set},     {"away", &Away}, {"prefs", &Prefs},
            {"log", &LogLines}, {"events", &Events}, {"stats", &Stats}, {"quit", &Quit},
        };
        return commands;
    }
};

Driver::Driver() : myState(std::make_unique<State>()) {
    {
        // Cleared before the listener below is attached, so that no event of this driver's own
        // time is thrown away.
        std::lock_guard lock(theEventsMutex);
        theEvents.clear(); // a driver hands out what happened since it began
    }
    Clock::UseVirtualWall(true);
    Engine::SetDrawEnabled(false);
    State* state = myState.get();
    // The hook keeps a bare pointer to the State, so it must be removed before the State dies; the
    // destructor sees to that.
    myState->logHook = Log::AddHook([state](LogLevel level, std::string_view text, std::string_view) {
        std::lock_guard lock(state->logMutex);
        if (state->lines.size() >= MAX_KEPT) state->lines.pop_front();
        state->lines.push_back({level, std::string(text)});
    });
    myState->analyticsListener =
        OnlineAnalyticsSink::Sent().Add([](const std::string& sink, const std::string& name,
                                           const std::string& parameters) { RecordEvent(sink, name, parameters); });
}

// Both callbacks are detached in the body, while myState still exists; members are destroyed after
// it.
Driver::~Driver() {
    Log::RemoveHook(myState->logHook);
    OnlineAnalyticsSink::Sent().Remove(myState->analyticsListener);
}

bool Driver::IsDone() const { return myState->done; }

// Does not let a std::exception out: a CommandError, a JSON type error or a failure thrown by the
// game all become an error answer. On success the handler's fields are merged next to "ok"; on
// failure the whole answer is replaced, so no half result remains.
std::string Driver::Handle(std::string_view line) {
    Json answer = {{"ok", true}};
    try {
        std::string why;
        auto command = io::ParseJson(line, &why);
        if (!command) throw CommandError("the line is not JSON: " + why);
        if (!command->is_object())
            throw CommandError("a command is a JSON object such as {\"do\":\"step\",\"seconds\":1}");
        auto verb = command->find("do");
        if (verb == command->end() || !verb->is_string()) throw CommandError("\"do\" names the command");
        const auto& commands = State::Commands();
        auto it = commands.find(verb->get<std::string>());
        if (it == commands.end())
            throw CommandError(fmt::format("there is no command \"{}\"", verb->get<std::string>()));
        Json result = it->second(*myState, *command);
        for (auto& [key, value] : result.items()) answer[key] = std::move(value);
    } catch (const std::exception& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    }
    // Texts from the game may hold broken UTF-8; the answer must stay one valid line.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Copies the three views into strings, as the entry outlives the call. At MAX_KEPT entries the
// oldest makes room for the new one.
void Driver::RecordEvent(std::string_view sink, std::string_view name, std::string_view parametersJson) {
    std::lock_guard lock(theEventsMutex);
    if (theEvents.size() >= MAX_KEPT) theEvents.pop_front();
    theEvents.push_back({std::string(sink), std::string(name), std::string(parametersJson)});
}

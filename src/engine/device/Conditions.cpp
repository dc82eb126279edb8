/*
 * Keeps the device conditions as checked texts, one slot for each row of a fixed table, and turns
 * them into enums or numbers when read. A row's position in the table is also the index of its
 * stored value. Setting checks the name and the value, writes under a mutex and raises the change
 * event once the lock is gone. The typed getters copy the text under the same mutex and rely on
 * the check made on the way in.
 */
#include "engine/device/Conditions.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <mutex>

namespace device {

namespace {

/// Longest "fail" text or account name taken; a condition is a word, not a document.
constexpr size_t MAX_TEXT = 256;
// 16,777,216 MB, or 16 TiB: a caller that turns MemoryMB() into bytes needs 64 bits.
constexpr int MAX_MEMORY_MB = 1 << 24;

struct Definition {
    const char* name;
    std::vector<const char*> choices; // the first is the default; empty for free values
    const char* describe;             // what the value may be, for error sentences
};

// The row order is the index into State::values. A new condition that takes free values needs more
// than a row: Valid must accept them, and DefaultOf gives it an empty text unless told otherwise.
const std::vector<Definition>& Table() {
    static const std::vector<Definition> table = {
        {"network", {"on", "off"}, "on or off"},
        {"platform", {"android", "ios", "linux"}, "android, ios or linux"},
        {"memory", {}, "a whole number of megabytes"},
        {"signin", {"ask", "cancel", "fail"}, "ask, cancel, fail or as:NAME"},
        {"ad", {"ask", "watch", "close", "fail", "none"}, "ask, watch, close, fail or none"},
        {"purchase", {"ask", "buy", "cancel", "fail"}, "ask, buy, cancel or fail"},
        {"fail", {}, "any short text"},
    };
    return table;
}

// At least 1, so that the default itself meets the mb > 0 rule in Valid.
std::string MachineMemory() { return std::to_string(std::max(SDL_GetSystemRAM(), 1)); }

std::string DefaultOf(const Definition& d) {
    if (!d.choices.empty()) return d.choices.front();
    if (std::string_view(d.name) == "memory") return MachineMemory();
    return {};
}

// values[i] belongs to Table()[i]. The mutex covers the values but not `changed`, which is reached
// without it.
struct State {
    std::mutex mutex; // the backend asks from worker threads
    std::vector<std::string> values;
    Event<std::string, std::string> changed;
    State() {
        for (auto& d : Table()) values.push_back(DefaultOf(d));
    }
};

State& S() {
    static State s;
    // A restarted engine's run starts on the defaults, as a new start of the game does.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] { Conditions::Reset(); });
    return s;
}

int IndexOf(std::string_view name) {
    auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (name == t[i].name) return int(i);
    return -1;
}

// Returns a copy made while the lock is held. The name must be a row of the table, since the -1 of
// IndexOf is not caught here.
std::string Value(const char* name) {
    std::lock_guard lock(S().mutex);
    return S().values[size_t(IndexOf(name))];
}

bool Valid(const Definition& d, std::string_view value) {
    std::string_view name = d.name;
    if (name == "memory") {
        int mb = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), mb);
        // The whole text must be the number: "2048" passes, "2048MB" stops at the M and is
        // refused, as are "0", "-5" and a number too large for int.
        return ec == std::errc() && end == value.data() + value.size() && mb > 0 && mb <= MAX_MEMORY_MB;
    }
    if (value.size() > MAX_TEXT) return false;
    if (name == "fail") return true;
    // A bare "as:" is exactly 3 bytes and is refused, so SignInMode::As comes with a name.
    if (name == "signin" && value.starts_with("as:")) return value.size() > 3;
    return std::any_of(d.choices.begin(), d.choices.end(), [&](const char* c) { return value == c; });
}

bool Refuse(std::string* error, std::string sentence) {
    if (error) *error = std::move(sentence);
    return false;
}

} // namespace

bool Conditions::Set(std::string_view name, std::string_view value, std::string* error) {
    int i = IndexOf(name);
    if (i < 0) {
        std::string names;
        for (auto& d : Table()) names += (names.empty() ? "" : ", ") + std::string(d.name);
        return Refuse(error, fmt::format("There is no device condition \"{}\"; the conditions are {}.", name, names));
    }
    const Definition& d = Table()[size_t(i)];
    if (!Valid(d, value))
        return Refuse(error, fmt::format("The condition \"{}\" takes {}, not \"{}\".", name, d.describe, value));
    {
        std::lock_guard lock(S().mutex);
        std::string& slot = S().values[size_t(i)];
        if (slot == value) return true;
        slot = std::string(value);
    }
    // Raised outside the lock: a handler that calls a getter takes the same mutex, which is not
    // recursive and would deadlock.
    S().changed.Invoke(std::string(name), std::string(value));
    return true;
}

bool Conditions::SetFromText(std::string_view assignment, std::string* error) {
    // The first '=' splits, so "signin=as:a=b" sets signin to "as:a=b". An empty value goes on to
    // Set: "fail=" clears the fail text, while "network=" is refused.
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return Refuse(error, fmt::format("A device condition is set as NAME=VALUE, not \"{}\".", assignment));
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

std::string Conditions::Get(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) throw ArgumentError(fmt::format("no device condition \"{}\"", name));
    std::lock_guard lock(S().mutex);
    return S().values[size_t(i)];
}

std::vector<std::string> Conditions::Names() {
    std::vector<std::string> out;
    for (auto& d : Table()) out.emplace_back(d.name);
    return out;
}

// Handlers stay subscribed but hear nothing, so code that keeps a copy of a condition must read it
// again after a reset.
void Conditions::Reset() {
    auto& t = Table();
    std::lock_guard lock(S().mutex);
    for (size_t i = 0; i < t.size(); ++i) S().values[i] = DefaultOf(t[i]);
}

Event<std::string, std::string>& Conditions::Changed() { return S().changed; }

bool Conditions::IsNetworkOn() { return Value("network") == "on"; }

DevicePlatform Conditions::Platform() {
    std::string v = Value("platform");
    return v == "ios" ? DevicePlatform::Ios : v == "linux" ? DevicePlatform::Linux : DevicePlatform::Android;
}

// The slot holds either MachineMemory's digits or a text that Valid parsed as an int, so stoi has
// no failure to report.
int Conditions::MemoryMB() { return std::stoi(Value("memory")); }

SignInMode Conditions::SignIn() {
    std::string v = Value("signin");
    if (v.starts_with("as:")) return SignInMode::As;
    return v == "cancel" ? SignInMode::Cancel : v == "fail" ? SignInMode::Fail : SignInMode::Ask;
}

std::string Conditions::SignInName() {
    std::string v = Value("signin");
    return v.starts_with("as:") ? v.substr(3) : std::string();
}

AdMode Conditions::Ad() {
    std::string v = Value("ad");
    static const std::pair<const char*, AdMode> names[] = {
        {"watch", AdMode::Watch}, {"close", AdMode::Close}, {"fail", AdMode::Fail}, {"none", AdMode::None}};
    for (auto& [n, m] : names)
        if (v == n) return m;
    return AdMode::Ask;
}

PurchaseMode Conditions::Purchase() {
    std::string v = Value("purchase");
    return v == "buy"      ? PurchaseMode::Buy
           : v == "cancel" ? PurchaseMode::Cancel
           : v == "fail"   ? PurchaseMode::Fail
                           : PurchaseMode::Ask;
}

std::string Conditions::FailText() { return Value("fail"); }

bool Conditions::Fails(std::string_view path) {
    std::string f = FailText();
    // Without the empty test every operation would fail, as an empty text is found at 0 in any
    // path. With "users/" set, "users/42" fails and "Users/42" does not.
    return !f.empty() && path.find(f) != std::string_view::npos;
}

} // namespace device

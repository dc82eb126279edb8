#pragma once
// The conditions of the phone the game runs on, by name: whether it has a network, what platform it
// reports, its memory, and how its stand-in sheets (sign-in, ads, purchases) answer. Each has a
// default; `--set NAME=VALUE` and the driver change them at run time, and the change event tells
// whoever cares. Values are texts as written on the command line; the typed getters read them.
// Reading is safe from any thread; setting belongs to the main thread, where the event fires.
//
//   network  on | off                                  platform  android | ios | linux
//   memory   megabytes (the machine's by default)      signin    ask | cancel | fail | as:NAME
//   ad       ask | watch | close | fail | none         purchase  ask | buy | cancel | fail
//   fail     empty, or a text: backend paths containing it fail

#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class DevicePlatform { Android, Ios, Linux };
enum class SignInMode { Ask, Cancel, Fail, As };
enum class AdMode { Ask, Watch, Close, Fail, None };
enum class PurchaseMode { Ask, Buy, Cancel, Fail };

class Conditions {
public:
    /// Sets a condition. An unknown name or a value it does not take leaves everything as it was and
    /// answers false with one sentence in `error`.
    static bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
    /// "NAME=VALUE", as `--set` takes it.
    static bool SetFromText(std::string_view assignment, std::string* error = nullptr);
    /// The value as text; throws ArgumentError for an unknown name.
    static std::string Get(std::string_view name);
    static std::vector<std::string> Names();
    /// Every condition back to its default (no change events).
    static void Reset();
    /// Raised with the name and the new value after a change; setting the same value raises nothing.
    static Event<std::string, std::string>& Changed();

    static bool IsNetworkOn();
    static DevicePlatform Platform();
    static int MemoryMB();
    static SignInMode SignIn();
    /// The account name of "as:NAME"; empty otherwise.
    static std::string SignInName();
    static AdMode Ad();
    static PurchaseMode Purchase();
    /// The "fail" text; empty when nothing fails.
    static std::string FailText();
    /// Whether a backend operation on this path must fail.
    static bool Fails(std::string_view path);
};

} // namespace device

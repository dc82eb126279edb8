#pragma once
// The log stream. Every line has a level and a text; hooks see each line once, and a line logged
// from inside a hook is written to the console but not handed to the hooks again.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Hook = std::function<void(LogLevel level, std::string_view text, std::string_view stackTrace)>;

    /// "[Class] [Method] message", the form that every game class logs in.
    template <typename... A>
    static void Info(std::string_view cls, std::string_view method, fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Log, Prefixed(cls, method, fmt::format(f, std::forward<A>(args)...)));
    }
    template <typename... A>
    static void Warning(std::string_view cls, std::string_view method, fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Warning, Prefixed(cls, method, fmt::format(f, std::forward<A>(args)...)));
    }
    template <typename... A>
    static void Error(std::string_view cls, std::string_view method, fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, Prefixed(cls, method, fmt::format(f, std::forward<A>(args)...)));
    }

    /// A line as it stands, without the class and method prefix.
    static void Write(LogLevel level, std::string_view text);
    /// An exception that escaped a hook, a task or a frame pass.
    static void Exception(std::string_view where, const std::exception& error);

    /// Adds a hook; the returned id removes it again.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    /// Console output (stderr). On by default; the drive program turns it off.
    static void SetConsole(bool on);
    /// Lowest level printed to the console (plain log lines are the chattiest).
    static void SetConsoleLevel(LogLevel mostVerbose);

    static std::string Prefixed(std::string_view cls, std::string_view method, std::string_view message);
};

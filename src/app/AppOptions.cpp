/*
 * Turns the command line into AppOptions, or into an exit status once the parser has printed
 * something. CLI11 fills the plain strings first; the size and the conditions are then split by
 * hand, and their complaints are thrown as the parser's own errors so that one handler prints them
 * all. Folder defaults come last, since the backend's depends on whether a profile was given. The
 * folders leave here absolute and normalised.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_SIDE = 8192;

/// The folder of the running program, so that build/bin/halvarmoor finds build/data.
fs::path ProgramFolder(const char* argv0) {
    std::error_code error;
    // Linux keeps a link to the running binary here, which holds even when the program was found
    // through PATH and argv0 is a bare name.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) self = fs::absolute(argv0 ? argv0 : ".", error);
    return self.parent_path();
}

/// $XDG_DATA_HOME, or ~/.local/share when that is unset.
fs::path DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return fs::path(xdg);
    // Without HOME the path starts at the current folder, and Clean later makes it absolute.
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share";
}

/// Absolute, normal, and without a trailing "/".
std::string Clean(const fs::path& path) {
    fs::path clean = fs::absolute(path).lexically_normal();
    // A path such as "/a/b/" has an empty last part, so its parent is "/a/b". The root has no
    // relative part and stays "/".
    if (!clean.has_filename() && clean.has_relative_path()) clean = clean.parent_path();
    return clean.string();
}

// Answers an empty text on success, else the complaint, and writes the options only when both
// sides pass.
std::string ParseSize(const std::string& text, AppOptions& options) {
    auto x = text.find('x');
    try {
        if (x == std::string::npos) throw std::invalid_argument(text);
        size_t used = 0;
        int w = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it cannot use, so the count must cover the
        // whole part: "540x960px" uses 3 of the 5 characters after the x and is refused.
        if (used != x) throw std::invalid_argument(text);
        int h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) throw std::invalid_argument(text);
        if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return "each side must lie between 1 and 8192 pixels";
        options.width = w;
        options.height = h;
        return {};
    } catch (const std::exception&) {
        return "give the size as WIDTHxHEIGHT, for example 540x960";
    }
}

} // namespace

std::variant<AppOptions, int> ParseAppOptions(int argc, const char* const* argv, std::string_view description) {
    AppOptions options;
    std::string size = "540x960";
    std::vector<std::string> sets;
    uint64_t seed = 0;

    CLI::App cli{std::string(description)};
    cli.add_option("--profile", options.profile, "One phone: preferences, identity, cache, gallery")->type_name("DIR");
    cli.add_option("--backend", options.backend, "The hosted side; made and seeded when missing")->type_name("DIR");
    cli.add_option("--data", options.data, "The read-only data folder")->type_name("DIR");
    cli.add_option("--size", size, "Pixels")->type_name("WxH")->default_str("540x960");
    cli.add_option("--set", sets, "A device condition from the start; may repeat")->type_name("NAME=VALUE");
    auto* seedOption = cli.add_option("--seed", seed, "Makes chance repeatable")->type_name("N");

    try {
        cli.parse(argc, argv);
        if (std::string problem = ParseSize(size, options); !problem.empty())
            throw CLI::ValidationError("--size", problem);
        for (const std::string& set : sets) {
            auto eq = set.find('=');
            // The first "=" splits, so a value may hold more of them or be empty, but the name may
            // not be empty.
            if (eq == 0 || eq == std::string::npos)
                throw CLI::ValidationError("--set", "give a condition as NAME=VALUE, for example network=off");
            options.conditions.emplace_back(set.substr(0, eq), set.substr(eq + 1));
        }
    } catch (const CLI::ParseError& error) {
        int status = cli.exit(error);
        // A request for help ends with 0; every complaint becomes 2, whatever code the parser
        // gives it.
        return status == 0 ? 0 : 2;
    }
    // Asks whether the option was given, not what it holds, so --seed 0 still counts as a seed.
    if (*seedOption) options.seed = seed;

    // The default backend is the one that halvarmoor-backend serves by default.
    if (options.profile.empty()) {
        options.profile = Clean(DataHome() / "halvarmoor");
        if (options.backend.empty()) options.backend = Clean(DataHome() / "halvarmoor-backend");
    } else {
        options.profile = Clean(options.profile);
        if (options.backend.empty()) options.backend = Clean(fs::path(options.profile) / "backend");
    }
    options.backend = Clean(options.backend);
    // From /x/build/bin/halvarmoor this gives /x/build/bin/../data, which Clean shortens to
    // /x/build/data.
    options.data = Clean(options.data.empty() ? ProgramFolder(argc > 0 ? argv[0] : nullptr) / ".." / "data"
                                              : fs::path(options.data));
    return options;
}

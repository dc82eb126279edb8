/*
 * Checks how command-line options and the environment become an AppOptions. Parse stands in for
 * main by putting a program name before the arguments, and the result is either the options or an
 * int for a refused command line. One test walks a table of folder defaults, setting the
 * environment before each parse; the other covers sizes, conditions, seeds and refused values.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<const char*> args;
    // Given to every row, even as null, because the environment outlives a row and would leak into
    // the next.
    const char* xdg; // null: unset
    const char* profile;
    const char* backend;
};

std::variant<AppOptions, int> Parse(std::vector<const char*> args) {
    // The vector is taken by value, so this insertion leaves the caller's table row as it was.
    args.insert(args.begin(), "halvarmoor");
    return ParseAppOptions(int(args.size()), args.data(), "test");
}

} // namespace

TEST(AppOptionsTest, FoldersDefaultUnderTheDataHomeAndTheBackendFollowsTheProfile) {
    const Case cases[] = {
        {"defaults", {}, "/x/share", "/x/share/halvarmoor", "/x/share/halvarmoor-backend"},
        {"no data home", {}, nullptr, "/home/ana/.local/share/halvarmoor", "/home/ana/.local/share/halvarmoor-backend"},
        {"profile given", {"--profile", "/p/one"}, "/x/share", "/p/one", "/p/one/backend"},
        {"both given", {"--profile", "/p/one", "--backend", "/b//two/"}, "/x/share", "/p/one", "/b/two"},
    };
    ::setenv("HOME", "/home/ana", 1);
    for (const Case& c : cases) {
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << c.name;
        const auto& o = std::get<AppOptions>(parsed);
        EXPECT_EQ(o.profile, c.profile) << c.name;
        // Without options the backend is a sibling, the profile path plus "-backend"; with
        // --profile /p/one it moves inside, to /p/one/backend. An explicit path wins and is
        // tidied: /b//two/ becomes /b/two.
        EXPECT_EQ(o.backend, c.backend) << c.name;
        // The data folder is build/data beside build/bin, where the test runs from.
        EXPECT_TRUE(o.data.ends_with("/data")) << o.data;
        EXPECT_EQ(o.data.find(".."), std::string::npos) << o.data;
    }
}

TEST(AppOptionsTest, SizeConditionsAndSeedAreReadAndBadValuesRefused) {
    auto parsed = Parse({"--size", "720x1280", "--set", "network=off", "--set", "signin=as:Ana=B", "--seed", "42"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    ASSERT_EQ(o.conditions.size(), 2u);
    // The split is at the first '=' only, so "signin=as:Ana=B" keeps its second '=' in the value.
    EXPECT_EQ(o.conditions[1].first, "signin");
    EXPECT_EQ(o.conditions[1].second, "as:Ana=B");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FALSE(std::get<AppOptions>(Parse({})).seed);
    EXPECT_EQ(std::get<AppOptions>(Parse({})).width, 540);

    // Sizes lacking a height, with a zero, with a third number or too large; conditions without
    // '=' or without a name; a seed that is no number; an unknown option.
    const std::vector<std::vector<const char*>> bad = {
        {"--size", "540"},    {"--size", "0x960"}, {"--size", "540x960x2"}, {"--size", "99999x10"},
        {"--set", "network"}, {"--set", "=off"},   {"--seed", "many"},      {"--colour", "red"},
    };
    for (const auto& args : bad) {
        auto result = Parse(args);
        ASSERT_TRUE(std::holds_alternative<int>(result)) << args[0] << " " << args[1];
        EXPECT_EQ(std::get<int>(result), 2);
    }
}

/*
 * Feeds hand-built texts to the JSON reader to pin down its nesting limit, its answer to malformed
 * text and its handling of repeated keys. A refusal shows as an empty result, with the reason in
 * the optional error string.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

namespace {

std::string Nested(int levels, std::string_view inner = "1") {
    return std::string(size_t(levels), '[') + std::string(inner) + std::string(size_t(levels), ']');
}

} // namespace

TEST(Json, RefusesDocumentsNestedPastTheLimitAndOnlyThose) {
    std::string error;
    // The number inside the brackets adds no level here: JSON_MAX_DEPTH + 1 arrays still parse,
    // and one more is refused.
    EXPECT_TRUE(io::ParseJson(Nested(io::JSON_MAX_DEPTH + 1), &error)) << error;
    EXPECT_FALSE(io::ParseJson(Nested(io::JSON_MAX_DEPTH + 2), &error));
    EXPECT_EQ(error, "document nested too deeply");
    // Objects count as arrays do; brackets inside strings, escaped quotes included, count for nothing.
    std::string objects;
    for (int i = 0; i < io::JSON_MAX_DEPTH + 2; ++i) objects += R"({"a":)";
    objects += "1" + std::string(io::JSON_MAX_DEPTH + 2, '}');
    EXPECT_FALSE(io::ParseJson(objects));
    std::string brackets = R"(["\"[[[[", ")" + std::string(300, '[') + R"("])";
    auto doc = io::ParseJson(brackets, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ((*doc)[0].get<std::string>(), "\"[[[[");
}

TEST(Json, ReadsMalformedTextAsNoneWithAReason) {
    for (std::string_view text : {"", "{", R"({"a": 1,})", "[1 2]", R"("open)", "{} {}"}) {
        std::string error;
        EXPECT_FALSE(io::ParseJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Json, KeepsMemberOrderAndTheLastOfARepeatedKeyInItsFirstPlace) {
    std::string text = "\xEF\xBB\xBF{";
    // Keys are written from k2999 down to k0, so written order differs from sorted order. With the
    // repeat of k2999 that makes 3001 members, of which 3000 remain.
    for (int i = 2999; i >= 0; --i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text += R"("k2999": "again"})";
    auto doc = io::ParseJson(text);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->size(), 3000u);
    EXPECT_EQ(doc->begin().key(), "k2999");
    EXPECT_EQ(doc->begin().value(), "again");
    EXPECT_EQ(std::prev(doc->end()).key(), "k0");
    EXPECT_EQ((*doc)["k1500"], 1500);
}

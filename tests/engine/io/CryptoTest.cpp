/*
 * Checks hashing, random bytes and Base64 against fixed expected results, including texts that the
 * decoder must refuse.
 */
#include "engine/io/Crypto.h"

#include <gtest/gtest.h>

using io::Crypto;

TEST(Crypto, Sha256MatchesKnownDigests) {
    EXPECT_EQ(Crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, RandomBytesDiffer) {
    auto a = Crypto::RandomBytes(32), b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to matter.
    EXPECT_NE(a, b);
}

TEST(Crypto, Base64RoundTripAndRefusals) {
    // One, two and three bytes give two, one and no padding signs.
    struct Case {
        std::string bytes, text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foobar", "Zm9vYmFy"},
                 {std::string("\x03\x09", 2), "Awk="},
                 {"\xff\xfe", "//4="}};
    for (auto& c : cases) {
        EXPECT_EQ(Crypto::Base64Encode(c.bytes), c.text);
        // The marker keeps a refusal apart from a valid empty result.
        EXPECT_EQ(Crypto::Base64Decode(c.text).value_or("(refused)"), c.bytes) << c.text;
    }
    // Line breaks inside the text are skipped.
    EXPECT_EQ(Crypto::Base64Decode("Zm9v\r\nYmFy").value_or(""), "foobar");
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "=Zg="})
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
}

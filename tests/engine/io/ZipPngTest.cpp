/*
 * Tests the zip and PNG readers with files made on the spot, both intact and deliberately damaged.
 * Archives come from libzip and are handed over as bytes, while images are encoded by the engine's
 * own PNG writer and decoded again. Damage is done by cutting the text short or by changing bytes
 * at offsets fixed by the formats. A zip can fail at two stages, when it is opened or when a
 * single entry is read, and the tests keep these apart.
 */
#include "IoFixture.h"

#include "engine/io/Png.h"
#include "engine/io/Zip.h"

#include <zip.h>

#include <cstring>

namespace {

/// Builds an archive in memory; each entry is deflated unless it is marked stored.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempFolder t;
    std::string file = t / "a.zip";
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& [name, data] : entries) {
        // Names must not be empty, since back() needs a character to look at. A trailing slash
        // makes a folder entry, whose data is ignored.
        if (name.back() == '/') {
            zip_dir_add(z, name.c_str(), 0);
            continue;
        }
        // The final 0 means libzip borrows the buffer and does not free it. The bytes are read
        // when the archive is closed, so the entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_int64_t i = zip_file_add(z, name.c_str(), src, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    }
    // The archive is written to disk here, so it has to come before the file is read back.
    zip_close(z);
    return ReadText(file);
}

} // namespace

TEST(Zip, ListsAndInflatesEntries) {
    std::string json = R"({"name": "Subtext", "entries": []})";
    std::string big(200000, 'a');
    std::string zip = MakeZip({{"Scene1/", ""}, {"Scene1/Subplot.json", json}, {"cover.png", big}});
    std::string error;
    auto archive = io::ZipArchive::FromBytes(zip, &error);
    ASSERT_TRUE(archive) << error;
    ASSERT_EQ(archive->Entries().size(), 3u);
    EXPECT_TRUE(archive->Entries()[0].IsFolder());
    EXPECT_EQ(archive->Entries()[1].name, "Scene1/Subplot.json");
    EXPECT_LT(archive->Entries()[2].compressedSize, 2000u);
    EXPECT_EQ(archive->Read("Scene1/Subplot.json").value(), json);
    EXPECT_EQ(archive->Read("cover.png").value(), big);
    // The entry inflates to 200000 bytes, far over the limit of 1000, although its compressed form
    // is small.
    EXPECT_FALSE(archive->Read("cover.png", 1000, &error)) << "bounded";
    EXPECT_NE(error.find("more than"), std::string::npos);
    EXPECT_FALSE(archive->Read("missing.json"));

    TempFolder t;
    WriteText(t / "c.zip", zip);
    auto fromFile = io::ZipArchive::FromFile(t / "c.zip", &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->Read("Scene1/Subplot.json").value(), json);
}

TEST(Zip, DamagedArchivesAreErrors) {
    std::string zip = MakeZip({{"a.json", std::string(50000, 'x')}, {"b.json", "small"}});
    std::string error;
    // A zip keeps its directory at the end, so the first half has lost it and the archive cannot
    // be opened.
    EXPECT_FALSE(io::ZipArchive::FromBytes(zip.substr(0, zip.size() / 2), &error)) << "truncated";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(io::ZipArchive::FromBytes("PK\x03\x04 but nothing else", &error));
    EXPECT_FALSE(io::ZipArchive::FromBytes(std::string(10000, '\0'), &error));
    EXPECT_FALSE(io::ZipArchive::FromBytes("", &error));

    // Scribble over the compressed data: the directory still opens, the entry does not inflate.
    std::string scribbled = zip;
    // A local header is 30 bytes plus the name, here 6, so these 20 bytes lie beyond it. The
    // second entry is untouched and must still be readable.
    for (size_t i = 60; i < 80; ++i) scribbled[i] = char(i * 31);
    auto archive = io::ZipArchive::FromBytes(scribbled, &error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.json", io::ZipArchive::DEFAULT_ENTRY_LIMIT, &error));
    EXPECT_EQ(archive->Read("b.json").value_or(""), "small");

    // Headers that agree on a size the data does not have: refused, and nothing that size is allocated.
    for (uint32_t claimed : {0xF0000000u, 100u << 20}) {
        std::string lying = MakeZip({{"bomb.bin", std::string(1000, 'z')}});
        // With one entry there is one directory record, and searching from the end finds it
        // without scanning the data.
        size_t central = lying.rfind("PK\x01\x02");
        ASSERT_NE(central, std::string::npos);
        // The uncompressed size sits at offset 22 of the local header and at 24 of the directory
        // record. Both are changed so that they agree; the claims are 4026531840 and 104857600
        // bytes for an entry of 1000.
        std::memcpy(&lying[22], &claimed, 4);
        std::memcpy(&lying[central + 24], &claimed, 4);
        auto bomb = io::ZipArchive::FromBytes(lying, &error);
        ASSERT_TRUE(bomb) << error;
        EXPECT_FALSE(bomb->Read("bomb.bin", io::ZipArchive::DEFAULT_ENTRY_LIMIT, &error)) << claimed;
    }
}

TEST(Png, RoundTripKeepsEveryPixel) {
    io::Image image{3, 2, {}};
    // Pixel 0 becomes 0, 255, 0, 0: fully transparent yet green. It survives only if colour is not
    // multiplied by alpha or dropped. Pixel 5 is 200, 250, 35, 250, so the largest values still
    // fit a byte.
    for (int i = 0; i < 3 * 2; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i * 50)});
    auto bytes = io::Png::Encode(image);
    ASSERT_TRUE(bytes);
    auto back = io::Png::Decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);

    // Bottom-up input comes out top row first.
    auto flipped = io::Png::Decode(io::Png::Encode(3, 2, image.rgba, true).value()).value();
    // A row is 3 pixels of 4 bytes, so the first 12 bytes out must equal the second 12 bytes in.
    EXPECT_TRUE(std::equal(flipped.rgba.begin(), flipped.rgba.begin() + 12, image.rgba.begin() + 12));
}

TEST(Png, HostileFilesAreRefused) {
    io::Image image{4, 4, std::vector<uint8_t>(64, 200)};
    std::string good = io::Png::Encode(image).value();
    std::string error;

    // Width and height in the header (big-endian, after the signature and the IHDR length and tag).
    std::string huge = good;
    // Bytes 16 to 19 are the width and 20 to 23 the height; each becomes 00 7f 7f 7f, or 8355711
    // pixels.
    for (int i = 0; i < 8; ++i) huge[16 + i] = i % 4 == 0 ? '\x00' : '\x7f';
    EXPECT_FALSE(io::Png::Decode(huge, &error));
    std::string wide = good;
    wide[16] = 0, wide[17] = 1, wide[18] = 0, wide[19] = 0; // 65536 wide
    EXPECT_FALSE(io::Png::Decode(wide, &error));
    EXPECT_FALSE(error.empty());

    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    EXPECT_FALSE(io::Png::Decode(good.substr(0, good.size() - 20), &error)) << "truncated";
    EXPECT_FALSE(io::Png::Decode("\x89PNG\r\n\x1a\n garbage", &error));
    EXPECT_FALSE(io::Png::Decode("", &error));
    // A 4 by 4 image needs 64 bytes and gets 10.
    EXPECT_FALSE(io::Png::Encode(4, 4, std::vector<uint8_t>(10), false, &error)) << "too few bytes";
}

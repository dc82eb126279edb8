/*
 * Builds a chapter zip with libzip and reads it back through Utils and LanguagePack, by entry name
 * instead of by file path. A file that is not a zip gives a null handle and one log line.
 */
#include "FoundationFixture.h"

#include "engine/io/Zip.h"
#include "foundation/localization/LanguagePack.h"
#include "foundation/utils/Utils.h"

#include <zip.h>

namespace {

// The sources borrow the strings without copying them, and libzip reads them in zip_close, so
// entries must live until then.
void MakeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_file_add(z, name.c_str(), src, 0);
    }
    zip_close(z);
}

} // namespace

TEST_F(FoundationTest, ChapterZipsAreReadByEntryAndTheirScenePacksToo) {
    std::string file = DataPath("Chapter1.zip");
    MakeZip(file,
            {{"Chapter.json", "{\"a\": 1}"},
             {"Scene1/EN/Subtext.json", R"({"name": "Subtext", "entries": {"l1": {"Male": "He", "Female": "She"}}})"}});
    auto zip = Run(Utils::OpenZip(file));
    ASSERT_TRUE(zip);
    // With a zip given, the root path plays no part, and a leading slash on the entry name is
    // ignored.
    EXPECT_TRUE(Run(Utils::FileExists("ignored", zip, "/Chapter.json")));
    EXPECT_FALSE(Run(Utils::FileExists("ignored", zip, "Other.json")));
    EXPECT_EQ(Run(Utils::FileReadAllText("ignored", zip, "/Chapter.json")), "{\"a\": 1}");
    EXPECT_THROW(Run(Utils::FileReadAllBytes("ignored", zip, "Other.json")), IoError);

    LanguagePack scene("ignored", ELanguage::English, false, zip, "Scene1");
    // The scene folder goes in front of the usual language path, which matches the entry written
    // above.
    EXPECT_EQ(scene.GetRelativePath("Subtext"), "Scene1/EN/Subtext.json");
    auto variants = Run(scene.GetDict("Subtext", "l1"));
    ASSERT_TRUE(variants);
    EXPECT_EQ(*variants->Find("Female"), "She");

    WriteData("NotAZip.zip", "plain text");
    EXPECT_FALSE(Run(Utils::OpenZip(DataPath("NotAZip.zip"))));
    EXPECT_EQ(Logged("[Utils] [OpenZip]"), 1);
}

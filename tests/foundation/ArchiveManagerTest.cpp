/*
 * Checks how saved archives travel to the preference store and back: first the raw encodings, then
 * typed values, then whole saves. The store tests share one static registry and one static store,
 * so their fixture empties and reloads both before each test. A typical test gets archives from
 * the registry, changes them, saves, and then either reads the raw keys or restarts and compares.
 * A field's key is the archive id followed by the field name, while a list under the class name
 * says which ids exist. Loading depends on that list, so many checks look at both places.
 */
#include "FoundationFixture.h"

#include "engine/io/Crypto.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/TypedPrefs.h"
#include "foundation/archives/UserDataArchive.h"

namespace {

// Starts each test from an empty store. The base SetUp comes first, then the store is cleared, and
// only then is the registry loaded, so that it holds nothing from an earlier test.
class StoreTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        ArchiveManager::ClearLocal();
        ArchiveManager::Load();
    }
    /// What the next start of the game sees: the store read back from disk into a fresh registry.
    void Restart() {
        // The store is reopened before the registry loads, so Load can find only what really
        // reached the disk.
        ReopenStore();
        ArchiveManager::Load();
    }
};

} // namespace

// A stored value starts with a type byte, 0 for floats and 3 for string arrays. String arrays then
// have one length byte per string, all in Base64, followed by '|' and the strings joined without
// separators. "Awk=" is the bytes 3 and 9, and 9 is the length of "user_data".
TEST(TypedPrefs, TheStoredBytesAreExactlyTheKnownLayout) {
    float v[2] = {1, 2};
    // The text decodes to nine bytes: the type byte 0, then 00 00 80 3F for 1.0 and 00 00 00 40
    // for 2.0, low byte first.
    EXPECT_EQ(TypedPrefs::EncodeFloats(v, 2), "AAAAgD8AAABA");
    EXPECT_EQ(*TypedPrefs::EncodeStringArray("k", {"user_data"}), "Awk=|user_data");
    EXPECT_EQ(*TypedPrefs::EncodeStringArray("k", {}), "Aw==|");
    // Lengths count UTF-16 units: "é" is one, an emoji two.
    auto mixed = *TypedPrefs::EncodeStringArray("k", {"é", "😀", "ab"});
    EXPECT_EQ(*TypedPrefs::DecodeStringArray("k", mixed), (std::vector<std::string>{"é", "😀", "ab"}));
    // After the type byte 3 come the lengths 1, 2 and 2. Counting UTF-8 bytes would give 2, 4 and
    // 2 instead and cut the joined text in the wrong places.
    EXPECT_EQ(*io::Crypto::Base64Decode(mixed.substr(0, mixed.find('|'))), std::string("\x03\x01\x02\x02", 4));
    // A length has a single byte, so 255 is the longest string that fits and 256 is refused.
    EXPECT_FALSE(TypedPrefs::EncodeStringArray("k", {std::string(256, 'x')}));
    EXPECT_FALSE(TypedPrefs::DecodeStringArray("k", "Awk|user_data")) << "no '|' at position 4 or later";
    // The header promises 9 units but only 4 follow the bar.
    EXPECT_FALSE(TypedPrefs::DecodeStringArray("k", "Awk=|user")) << "a length past the end";
    // "AAk=" holds the bytes 0 and 9, so the type byte is the one for floats.
    EXPECT_FALSE(TypedPrefs::DecodeStringArray("k", "AAk=|user_data")) << "not a string array";
    // These are 5 bytes, the type byte and one float, where two floats need 9.
    EXPECT_FALSE(TypedPrefs::DecodeFloats("k", "AAAAgD8=", 2)) << "too short for a 2-vector";
}

TEST_F(StoreTest, TypedValuesInThePreferenceStore) {
    TypedPrefs::SetBool("b", true);
    EXPECT_EQ(io::Prefs::GetInt("b"), 1);
    EXPECT_TRUE(TypedPrefs::GetBool("b"));
    // The integer is written past TypedPrefs to show that a bool is kept as a plain integer, and
    // that 2 does not count as true.
    io::Prefs::SetInt("b", 2);
    EXPECT_FALSE(TypedPrefs::GetBool("b")) << "true only for 1";
    TypedPrefs::SetVector3("v", {1, 2, 3});
    EXPECT_EQ(TypedPrefs::GetVector3("v"), Vec3(1, 2, 3));
    TypedPrefs::SetColor("c", {0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(TypedPrefs::GetColor("c"), Color(0.25f, 0.5f, 0.75f, 1));
    // The second argument is the answer for a missing key. A key that exists but cannot be decoded
    // gives zero instead, as the "short" case below shows.
    EXPECT_EQ(TypedPrefs::GetVector2("absent", {4, 5}), Vec2(4, 5));
    // Two floats take 9 bytes with the type byte, while reading three needs 13, so the record is
    // too short for GetVector3.
    TypedPrefs::SetVector2("short", {1, 2});
    EXPECT_EQ(TypedPrefs::GetVector3("short"), Vec3(0)) << "a damaged record reads zero";
    EXPECT_TRUE(TypedPrefs::SetStringArray("list", {"a", "b"}));
    // The 300-character string makes the whole call fail. The list is checked before anything is
    // written, so the earlier {"a", "b"} must survive, not a shortened list.
    EXPECT_FALSE(TypedPrefs::SetStringArray("list", {"a", std::string(300, 'x')}));
    EXPECT_EQ(TypedPrefs::GetStringArray("list"), (std::vector<std::string>{"a", "b"}))
        << "a refused list writes nothing";
    EXPECT_EQ(Logged("Strings cannot be longer than 255 characters when setting list"), 1);
    io::Prefs::SetString("bad", "garbage");
    EXPECT_TRUE(TypedPrefs::GetStringArray("bad").empty());
    EXPECT_EQ(Logged("[TypedPrefs] [DecodeStringArray] Corrupt preference file for bad"), 1);
}

// A new user record counts as unchanged, so the first save leaves it out: its list is empty and no
// gems key appears. HasLocalData is set all the same. Once the gems change, the next save writes
// every field checked here, not just the changed one.
TEST_F(StoreTest, AFreshDeviceWritesEmptyListsThenTheUserRecordOnceChanged) {
    auto user = ArchiveManager::GetArchive<UserDataArchive>("user_data", true);
    EXPECT_FALSE(user->IsDirty());
    ArchiveManager::Save(false);
    EXPECT_EQ(io::Prefs::GetString("BookArchive"), "Aw==|");
    EXPECT_EQ(io::Prefs::GetString("UserDataArchive"), "Aw==|");
    EXPECT_EQ(io::Prefs::GetInt("HasLocalData"), 1);
    EXPECT_FALSE(io::Prefs::HasKey("user_datagems"));
    user->SetGems(500);
    ArchiveManager::Save(false);
    EXPECT_EQ(io::Prefs::GetString("UserDataArchive"), "Awk=|user_data");
    EXPECT_EQ(io::Prefs::GetInt("user_datagems"), 500);
    EXPECT_EQ(io::Prefs::GetInt("user_datadirty"), 1);
    for (const char* key : {"user_dataid", "user_dataname", "user_datalast_login", "user_datapersonal_code",
                            "user_datamood_charm_brash", "user_dataexperience"})
        EXPECT_TRUE(io::Prefs::HasKey(key)) << key;
    // Passing false asks for an existing archive only. The answer is null, and the size check
    // after it shows that no empty "nobody" was registered on the way.
    EXPECT_FALSE(ArchiveManager::GetArchive<UserDataArchive>("nobody", false));
    EXPECT_EQ(ArchiveManager::GetArchives<UserDataArchive>()->size(), 1u)
        << "a look-up without creation registers nothing";
}

// Fills one archive of each kind, saves, restarts and compares. After the restart the archives are
// fetched with creation turned off, so a lost one shows up as null and not as a new archive with
// default values.
TEST_F(StoreTest, EverythingComesBackTheSameAfterTheStoreIsReopened) {
    // The login time is shared by all user records and is what the save writes as last login,
    // which is why it is set here and not on the wallet.
    UserDataArchive::SetLoginTime(*datetime::Parse("2026-12-29T01:00:00Z"));
    auto wallet = ArchiveManager::GetArchive<UserDataArchive>("user_data");
    wallet->SetGems(420);
    wallet->SetMoodCharmsBold(3);
    wallet->SetStyleTokens(5);
    wallet->SetPremiumTickets(2);
    wallet->SetName("Ana");

    auto player = ArchiveManager::GetArchive<HumanConfig>("Player");
    player->PropPronoun(EPronoun::Female);
    player->PropSkinHSV(Vec3(0.1f, 0.2f, 0.3f));
    player->PropHair("LongHair03");

    auto outfit = ArchiveManager::GetArchive<OutfitArchive>("Outfit_1");
    outfit->SetTop("Hoodie02");
    outfit->SetBlushStrength(std::nullopt);
    outfit->SetLipstickStrength(0.75f);

    auto book = ArchiveManager::GetArchive<BookArchive>("series1book1");
    book->SetSeriesId("series1");
    book->SetBookId("book1");
    book->SetChapter(2);
    book->SetScene(4);
    book->SetBookMarked(true);
    auto bookPlayer = book->GetPlayerHumanArchive();
    bookPlayer->PropName("Ana in the book");
    book->GetPlayerCachedOutfit()->SetShoes("Boots01");
    book->GetPlayerLastSceneOutfit();
    for (const char* id : {"Aiden", "Blake"}) {
        auto lover = std::make_shared<HumanConfig>();
        lover->Init(id);
        lover->PropIsLover(true);
        lover->PropEyeSize(0.8f);
        book->SetLoverConfig(id, lover);
    }

    // Ratings start at 2 because 1 is the value a new clothing archive already has. The last one,
    // prod_2, gets 2 + 2 = 4.
    for (int i = 0; i < 3; ++i) {
        auto owned = ArchiveManager::GetArchive<ClothingArchive>("prod_" + std::to_string(i));
        owned->SetPurchased(true);
        owned->SetStyleRating(i + 2);
    }
    // The records are taken before the save and compared entry by entry after the restart, which
    // covers fields that no check below names.
    auto bookRecord = book->GetRecord("").Wrapped();
    auto playerRecord = player->GetRecord("").Wrapped();
    ArchiveManager::Save(false);

    Restart();
    EXPECT_EQ(io::Prefs::GetString("UserDataArchive"), "Awk=|user_data");
    EXPECT_TRUE(io::Prefs::HasKey("user_datagems"));
    EXPECT_EQ(io::Prefs::GetInt("HasLocalData"), 1);

    auto w = ArchiveManager::GetArchive<UserDataArchive>("user_data", false);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Gems(), 420);
    EXPECT_EQ(w->MoodCharmsBold(), 3);
    EXPECT_EQ(w->StyleTokens(), 5);
    EXPECT_EQ(w->PremiumTickets(), 2);
    EXPECT_EQ(w->Name(), "Ana");
    EXPECT_EQ(datetime::ToText(w->LastLogin()), "2026-12-29T01:00:00Z");

    auto p = ArchiveManager::GetArchive<HumanConfig>("Player", false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetRecord("").Wrapped().Entries(), playerRecord.Entries());

    auto o = ArchiveManager::GetArchive<OutfitArchive>("Outfit_1", false);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Top(), "Hoodie02");
    EXPECT_FALSE(o->BlushStrength()) << "an unset strength comes back unset";
    EXPECT_EQ(o->LipstickStrength(), 0.75f);

    auto b = ArchiveManager::GetArchive<BookArchive>("series1book1", false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetRecord("").Wrapped().Entries(), bookRecord.Entries());
    ASSERT_EQ(b->Lovers().size(), 2u);
    EXPECT_EQ(b->Lovers()[1]->Id, "Blake");
    EXPECT_EQ(b->Lovers()[1]->EyeSize, 0.8f);
    EXPECT_EQ(b->GetPlayerHumanArchive()->Name, "Ana in the book");
    EXPECT_EQ(b->GetPlayerCachedOutfit()->Shoes(), "Boots01");
    EXPECT_EQ(b->Chapter(), 2);
    // Loading fills the fields without marking the book as changed, otherwise each start would
    // make the next save rewrite it.
    EXPECT_FALSE(b->IsDirty());

    auto clothes = *ArchiveManager::GetArchives<ClothingArchive>();
    ASSERT_EQ(clothes.size(), 3u);
    EXPECT_EQ(clothes[2]->ArchiveId(), "prod_2");
    EXPECT_TRUE(clothes[2]->Purchased());
    EXPECT_EQ(clothes[2]->StyleRating(), 4);
    // Puts the shared login time back to the zero date, so later tests do not write this one.
    UserDataArchive::SetLoginTime(datetime::MIN_DATE);
}

// The first save puts 0.3 on disk. If the second save merely skipped an unset strength, the old
// 0.3 would be read back after the restart.
TEST_F(StoreTest, AStrengthUnsetAfterASaveDoesNotComeBackStale) {
    auto outfit = ArchiveManager::GetArchive<OutfitArchive>("Outfit_0");
    outfit->SetEyelinerStrength(0.3f);
    ArchiveManager::Save(false);
    outfit->SetEyelinerStrength(std::nullopt);
    ArchiveManager::Save(false);
    Restart();
    EXPECT_FALSE(ArchiveManager::GetArchive<OutfitArchive>("Outfit_0")->EyelinerStrength());
}

TEST_F(StoreTest, OneSaveIsOneTransaction) {
    for (int i = 0; i < 20; ++i)
        ArchiveManager::GetArchive<ClothingArchive>("p" + std::to_string(i))->SetPurchased(true);
    // The count is taken after the twenty archives are changed, so the difference covers the save
    // alone. One commit means the save reaches the disk as a whole and not archive by archive.
    uint64_t before = io::Prefs::CommitCount();
    EXPECT_TRUE(ArchiveManager::SaveLocal(false));
    EXPECT_EQ(io::Prefs::CommitCount(), before + 1);
    EXPECT_FALSE(io::Prefs::IsDirty()) << "the whole save is on disk when SaveLocal returns";
}

// Save(false) skips "quiet", which was never changed, and Save(true) writes it too. Since the
// changed flag stays set, "loud" is written again by each later save as well.
TEST_F(StoreTest, SavesRewriteChangedArchivesAndAFullBackupRewritesAll) {
    auto quiet = ArchiveManager::GetArchive<ClothingArchive>("quiet");
    auto loud = ArchiveManager::GetArchive<ClothingArchive>("loud");
    loud->SetPurchased(true);
    ArchiveManager::Save(false);
    EXPECT_FALSE(io::Prefs::HasKey("quietpurchased"));
    EXPECT_TRUE(io::Prefs::HasKey("loudpurchased"));
    EXPECT_TRUE(loud->IsDirty()) << "saving never clears the changed flag";
    ArchiveManager::Save(true);
    EXPECT_TRUE(io::Prefs::HasKey("quietpurchased"));
    // The list must name "loud" first although "quiet" was registered first, so its order is not
    // the order of registration.
    EXPECT_EQ(*TypedPrefs::DecodeStringArray("k", io::Prefs::GetString("ClothingArchive")),
              (std::vector<std::string>{"loud", "quiet"}));
}

// An archive with an id already registered takes the old one's place. "a" keeps index 0, and
// storing the same object twice still leaves two books. An archive without an id is logged and
// left out, since its keys and its list entry are built from the id.
TEST_F(StoreTest, StoringReplacesInPlaceAndRefusesAnArchiveWithoutId) {
    auto a = ArchiveManager::GetArchive<BookArchive>("a");
    ArchiveManager::GetArchive<BookArchive>("b");
    auto replacement = std::make_shared<BookArchive>();
    replacement->Init("a");
    ArchiveManager::StoreArchive(replacement);
    ArchiveManager::StoreArchive(replacement);
    auto books = *ArchiveManager::GetArchives<BookArchive>();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0], replacement);
    auto nameless = std::make_shared<BookArchive>();
    ArchiveManager::StoreArchive(nameless);
    EXPECT_EQ(ArchiveManager::GetArchives<BookArchive>()->size(), 2u);
    EXPECT_EQ(Logged("[ArchiveManager] [StoreArchive] Archive "), 1);
    EXPECT_EQ(Logged("must have an id set."), 1);
    EXPECT_EQ(ArchiveManager::PrintList("k", {"a", "b", "c"}), "k : [a, b, c]\n");
    EXPECT_EQ(ArchiveManager::PrintList("k", {}), "k : []\n");
}

// Deleting has to remove both the stored fields and the id in the class list. With only the fields
// gone, the id would still be listed at the next start.
TEST_F(StoreTest, ADeletedArchiveLeavesTheListAndDoesNotComeBackBlank) {
    auto book = ArchiveManager::GetArchive<BookArchive>("gone");
    book->SetChapter(3);
    ArchiveManager::GetArchive<BookArchive>("kept")->SetChapter(1);
    ArchiveManager::Save(false);
    ArchiveManager::DeleteArchive(book);
    ArchiveManager::Save(false);
    EXPECT_FALSE(io::Prefs::HasKey("gonechapter"));
    EXPECT_EQ(*TypedPrefs::DecodeStringArray("k", io::Prefs::GetString("BookArchive")),
              std::vector<std::string>{"kept"});
    Restart();
    auto books = *ArchiveManager::GetArchives<BookArchive>();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->ArchiveId(), "kept");

    // An identifier left in the list by an older build loads as nothing, not as a blank archive.
    TypedPrefs::SetStringArray("BookArchive", {"kept", "ghost"});
    // This list was written directly and not by a save, so it is flushed by hand before Restart
    // reads the disk.
    io::Prefs::FlushNow();
    Restart();
    EXPECT_EQ(ArchiveManager::GetArchives<BookArchive>()->size(), 1u);
}

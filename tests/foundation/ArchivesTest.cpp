/*
 * Checks the archives without saving them: how single values are read from a record, when a setter
 * marks an archive as changed, and what each kind of archive puts into its record. A record is a
 * map from key to value, and embedded archives share the map of their owner under a key prefix.
 * Most tests build an archive, take its record with GetRecord and look at the keys, or feed the
 * record to a second archive and compare. The login time is the one piece of state shared between
 * user records, so the test that sets it also resets it.
 */
#include "FoundationFixture.h"

#include <deque>

#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OnlinePath.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/UserDataArchive.h"

namespace {

/// A one-key record that lives for the rest of the test program.
const RecordMap* One(std::string key, RecordValue value) {
    // A deque keeps its elements in place when one is added at the end, so pointers handed out
    // earlier stay valid. A vector could move them.
    static std::deque<RecordMap> kept;
    kept.emplace_back().Set(key, std::move(value));
    return &kept.back();
}

} // namespace

TEST_F(FoundationTest, EveryRecordValueFormReadsBackThroughItsText) {
    // Each value as another store would hand it back: as itself, or as its text.
    DateTime when = *datetime::Parse("2026-12-29T01:19:47.5Z");
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "as text" : "as value");
        // Gives the value unchanged in the first pass and its text in the second, so each Set
        // below must reach the same result from both forms.
        auto put = [&](RecordValue v) { return asText ? RecordValue(v.ToText()) : v; };
        int i = 0;
        Archive::Set(One("k", put(-7)), i, "k");
        EXPECT_EQ(i, -7);
        float f = 0;
        Archive::Set(One("k", put(0.1f)), f, "k");
        EXPECT_EQ(f, 0.1f) << "floats go through their round-trip text";
        // Reads a float into an int. In the text pass the value arrives as "7", which parses as a
        // whole number.
        Archive::Set(One("k", put(7.0f)), i, "k");
        EXPECT_EQ(i, 7) << "a whole float's text has no \".0\"";
        bool b = false;
        Archive::Set(One("k", put(true)), b, "k");
        EXPECT_TRUE(b);
        std::string s;
        Archive::Set(One("k", put(std::string("text"))), s, "k");
        EXPECT_EQ(s, "text");
        DateTime t = datetime::MIN_DATE;
        Archive::Set(One("k", put(when)), t, "k");
        EXPECT_EQ(t, when);
        EPronoun p = EPronoun::Male;
        // An enum value carries its name and its number.
        Archive::Set(One("k", put(EnumValue{"Female", 1})), p, "k");
        EXPECT_EQ(p, EPronoun::Female);
        std::optional<float> o;
        Archive::Set(One("k", put(RecordValue::Optional(0.25f))), o, "k");
        EXPECT_EQ(o, 0.25f);
        Vec3 v{0};
        // The vector is given as a string in both passes, so this checks the text parser each
        // time.
        Archive::Set(One("k", put(std::string("(0.1, 0.5, 1.0)"))), v, "k");
        EXPECT_EQ(v, Vec3(0.1f, 0.5f, 1.f));
    }
    EXPECT_EQ(RecordValue(true).ToText(), "True");
    EXPECT_EQ(RecordValue(RecordValue::List{"a", "b"}).ToText(), "[a, b]");
    // The two nested maps are separate objects with equal contents, so the comparison must look
    // inside and not at the pointers.
    auto nested = std::make_shared<RecordMap>(*One("x", 1));
    EXPECT_EQ(RecordValue(nested), RecordValue(std::make_shared<RecordMap>(*One("x", 1))));
    EXPECT_EQ(RecordValue(datetime::MIN_DATE).ToText(), "0001-01-01T00:00:00Z");
}

// What a bad value does depends on the type of the field. An unreadable number becomes 0, an
// unreadable vector or enum keeps the old value and logs, and a missing key keeps a plain number
// but unsets an optional one.
TEST_F(FoundationTest, RecordReadsKeepOrResetAsTheirRulesSay) {
    int chapter = 3;
    // Spaces around a number are ignored.
    Archive::Set(One("chapter", std::string(" 7 ")), chapter, "chapter");
    EXPECT_EQ(chapter, 7);
    Archive::Set(One("chapter", std::string("7.5")), chapter, "chapter");
    EXPECT_EQ(chapter, 0) << "an unreadable number resets without a log";
    // Set to 4 first, so that a kept value can be told from the 0 left by the failed read above.
    chapter = 4;
    Archive::Set(One("other", 1), chapter, "chapter");
    EXPECT_EQ(chapter, 4);
    EXPECT_EQ(Logged("[Archive] [Set] chapter cannot be assigned to int"), 1);
    Archive::Set(nullptr, chapter, "chapter");
    EXPECT_EQ(Logged("chapter not found"), 1);

    bool flag = true;
    Archive::Set(One("b", std::string("TRUE")), flag, "b");
    EXPECT_TRUE(flag);
    // Only the word counts as true in text, in either case. "1" is read as false, unlike a bool in
    // the preference store, which is kept as the integer 1.
    Archive::Set(One("b", std::string("1")), flag, "b");
    EXPECT_FALSE(flag);

    std::optional<float> strength = 0.5f;
    Archive::Set(One("other", 1), strength, "s");
    EXPECT_FALSE(strength) << "absent: unset";
    strength = 0.5f;
    Archive::Set(One("s", RecordValue()), strength, "s");
    EXPECT_FALSE(strength) << "no value: unset, so an unset strength stays unset through a copy";

    Vec3 v{1, 2, 3};
    Archive::Set(One("v", std::string("bad")), v, "v");
    EXPECT_EQ(v, Vec3(1, 2, 3));
    EXPECT_EQ(Logged("[Archive] [Set] v cannot be assigned to Vector3"), 1);
    EPronoun p = EPronoun::Male;
    Archive::Set(One("p", std::string("Robot")), p, "p");
    EXPECT_EQ(p, EPronoun::Male);
    EXPECT_EQ(Logged("[Archive] [Set] p cannot be assigned to EPronoun"), 1);
}

// Setting a field to the value it already has leaves the archive unchanged, so an ordinary save
// can skip it. User balances are the exception and mark the record even when 0 replaces 0.
TEST_F(FoundationTest, SetVarMarksOnlyRealChanges) {
    ClothingArchive c;
    c.SetStyleRating(1);
    EXPECT_FALSE(c.IsDirty());
    c.SetStyleRating(2);
    EXPECT_TRUE(c.IsDirty());
    HumanConfig h;
    // Vectors are compared with a tolerance: a difference of 0.000001 counts as equal and 0.001 as
    // a change.
    h.PropSkinHSV(Vec3(0, 0, 0.000001f));
    EXPECT_FALSE(h.IsDirty());
    h.PropSkinHSV(Vec3(0, 0, 0.001f));
    EXPECT_TRUE(h.IsDirty());
    UserDataArchive u;
    u.SetGems(0);
    EXPECT_TRUE(u.IsDirty()) << "the user record marks every balance write";
    BookArchive book;
    book.SetChapter(0);
    EXPECT_FALSE(book.IsDirty());
}

// A path is a list of pairs, a collection and an entry in it. "Users/u1/Books" gives (Users, u1)
// and (Books, empty), and the empty second half is what leaves the slash at the end.
TEST(OnlinePath, TextFormsBothWays) {
    auto p = OnlinePath::Create("Users/u1/Books");
    ASSERT_EQ(p->Count(), 2u);
    EXPECT_EQ(p->Item(1), (OnlinePath::entry{"Books", std::string()}));
    EXPECT_EQ(p->GetPathString(), "/Users/u1/Books/");
    EXPECT_EQ(OnlinePath::Create("Users\\u1/Books")->Entries(), p->Entries());
    OnlinePath built;
    // A pair with no second half at all ends the text: no slash follows Books, and the later pair
    // is left out. An empty string, as in the parsed path above, still gives the slash.
    built.Add("Users", "u1").Add("Books", std::nullopt).Add("Later", "x");
    EXPECT_EQ(built.GetPathString(), "/Users/u1/Books");
    // Parsing an empty text still gives one pair of empty strings, hence two slashes. A path built
    // without parsing has no pairs and gives no text.
    EXPECT_EQ(OnlinePath::Create("")->GetPathString(), "//");
    EXPECT_EQ(OnlinePath().GetPathString(), "");
    // Three Add calls can fill indexes 0 to 2 at most, so 3 is out of range.
    EXPECT_THROW(built.Item(3), OutOfRangeError);
}

TEST_F(FoundationTest, OutfitsKeepUnsetStrengthsUnsetThroughCloneAndCopy) {
    OutfitArchive outfit;
    EXPECT_TRUE(outfit.HasNoChange());
    // With true as the second argument the outfit starts as "no change": named parts hold a
    // NoChange item and strengths are unset, so applying it alters only what is set afterwards.
    outfit.Init("story", true);
    EXPECT_FALSE(outfit.IsDirty());
    EXPECT_FALSE(outfit.BlushStrength());
    EXPECT_EQ(outfit.Top(), "TopNoChange");
    int events = 0;
    outfit.OnOutfitModified.Add([&](OutfitArchive&) { ++events; });
    outfit.SetLipstickStrength(0.8f);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(outfit.IsDirty());

    // A clone takes the id along and starts unmarked.
    auto clone = outfit.Clone();
    EXPECT_FALSE(clone->BlushStrength()) << "a story outfit must not reset the player's make-up";
    EXPECT_EQ(clone->LipstickStrength(), 0.8f);
    EXPECT_EQ(clone->ArchiveId(), "story");
    EXPECT_FALSE(clone->IsDirty());

    OutfitArchive target;
    target.Init("Outfit_0");
    // Copying into an existing outfit keeps that outfit's own id and marks it as changed, unlike
    // Clone. The unset blush strength is copied as unset.
    target.SetFromArchive(outfit);
    EXPECT_EQ(target.ArchiveId(), "Outfit_0");
    EXPECT_FALSE(target.BlushStrength());
    EXPECT_TRUE(target.IsDirty());

    auto record = outfit.GetRecord("cachedoutfit");
    // The prefix and an underscore go in front of all 21 keys. An unset strength still has its
    // key, with a null value, so a reader can tell it from a number.
    EXPECT_EQ(record.Count(), 21u);
    EXPECT_TRUE(record.At("cachedoutfit_blushstrength").IsNull());
    EXPECT_EQ(*record.At("cachedoutfit_id").AsText(), "story");
}

TEST_F(FoundationTest, BookRecordHoldsItsPlainKeysAndEmbeddedArchives) {
    BookArchive book;
    book.Init("seriesbook");
    EXPECT_EQ(book.LastPlayedChapter(), -1);
    EXPECT_TRUE(book.IsFirstPlay());
    EXPECT_EQ(book.GetRecord("").Count(), 11u);
    // The getter creates the outfit on first use, and this marks the book as changed. From then on
    // the book's record also holds the outfit's 21 keys, and the cached_outfit flag is true.
    book.GetPlayerCachedOutfit();
    auto record = book.GetRecord("");
    int prefixed = 0;
    for (auto& [k, v] : record)
        if (k.rfind("cachedoutfit_", 0) == 0) ++prefixed;
    EXPECT_EQ(prefixed, 21);
    EXPECT_EQ(*record.At("cached_outfit").AsBool(), true);
    EXPECT_EQ(*record.At("cachedoutfit_id").AsText(), "cachedoutfit");
    EXPECT_TRUE(book.IsDirty());
    // A book embeds other archives under prefixes but takes none itself, so a prefix is logged as
    // an error.
    book.GetRecord("x");
    EXPECT_EQ(Logged("[BookArchive] [GetRecord] Book archive doesn't support prefixs"), 1);
}

// Each lover is stored under a numbered prefix. The digits at the end of the ids are used only if
// together they are exactly 0 to n-1, otherwise the position in the list is used. For Lover1 and
// Lover2, n is 2 and the digits are 1 and 2, so the positions 0 and 1 apply.
TEST_F(FoundationTest, LoversComeBackWhateverTheirIdsEndIn) {
    // The two lists run in parallel: the id at index i must be stored under the prefix at index i.
    struct Case {
        std::vector<std::string> ids;
        std::vector<std::string> expectedPrefixes;
    };
    const std::vector<Case> cases = {
        {{"Lover0", "Lover1"}, {"lover0_", "lover1_"}},
        {{"Lover1"}, {"lover0_"}},                    // a lone Lover1 was lost at restart
        {{"Aiden", "Blake"}, {"lover0_", "lover1_"}}, // ids without a digit collided
        {{"Lover1", "Lover2"}, {"lover0_", "lover1_"}},
        {{"Lover1", "Lover0"}, {"lover1_", "lover0_"}}, // digits exactly 0..n-1 are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.front());
        BookArchive book;
        book.Init("b");
        for (auto& id : c.ids) {
            auto lover = std::make_shared<HumanConfig>();
            lover->Init(id);
            lover->PropName(id + " name");
            book.SetLoverConfig(id, lover);
        }
        RecordMap record = book.GetRecord("").Wrapped();
        EXPECT_EQ(*record.Find("lover_count")->AsInt(), int(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(*record.Find(c.expectedPrefixes[i] + "id")->AsText(), c.ids[i]);
        BookArchive back;
        back.SetFromRecord(&record, "");
        ASSERT_EQ(back.Lovers().size(), c.ids.size());
        std::vector<std::string> names;
        for (auto& l : back.Lovers()) names.push_back(l->Name);
        // Names are looked for anywhere in the list and not by index, because Lover1 followed by
        // Lover0 is stored under swapped prefixes and may be read back in another order.
        for (auto& id : c.ids) EXPECT_NE(std::find(names.begin(), names.end(), id + " name"), names.end());
        EXPECT_FALSE(back.IsDirty());
    }
    BookArchive book;
    auto nameless = std::make_shared<HumanConfig>();
    // A lover without an id is left out of the count as well as the record, so the reader does not
    // look for a lover that was not written.
    nameless->Id = "";
    book.SetLoverConfig("", nameless);
    EXPECT_EQ(*book.GetRecord("").At("lover_count").AsInt(), 0);
    EXPECT_EQ(Logged("[BookArchive] [GetRecord] Attempt to store a lover with no id"), 1);
}

// The last login in the record is chosen in this order: the shared login time if it is set, else
// the time stored in the user record, else the clock of the device. The zero date stands for a
// login time that was not obtained.
TEST_F(FoundationTest, UserRecordKeepsTheStoredLoginWhenTheServerTimeFailed) {
    UserDataArchive user;
    user.Init("user_data");
    DateTime stored = *datetime::Parse("2026-12-01T10:00:00Z");
    user.SetLastLogin(stored);
    UserDataArchive::SetLoginTime(datetime::MIN_DATE);
    EXPECT_EQ(*user.GetRecord("").At("last_login").AsTime(), stored) << "a zero date would make a new user";
    UserDataArchive fresh;
    UserDataArchive::SetLoginTime(datetime::MIN_DATE);
    DateTime written = *fresh.GetRecord("").At("last_login").AsTime();
    EXPECT_FALSE(datetime::IsZero(written)) << "the device's time when nothing was stored";
    DateTime now = *datetime::Parse("2026-12-29T01:00:00Z");
    // Once a real login time is known it replaces the stored December 1 date.
    UserDataArchive::SetLoginTime(now);
    EXPECT_EQ(*user.GetRecord("").At("last_login").AsTime(), now);
    // Clears the shared login time again for the tests that follow.
    UserDataArchive::SetLoginTime(datetime::MIN_DATE);
}

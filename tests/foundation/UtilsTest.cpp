/*
 * Exercises the helper functions and small containers that the rest of the foundation code shares:
 * field copying, remapping, text parsing, dates, hierarchy searches, file reads, server time,
 * shuffles and maps. The cases that need objects, data files or the captured log run on
 * FoundationTest; the plain TEST cases call functions directly. Several expectations fix what
 * happens on bad input, which differs by helper: some answer a default, some throw and some log.
 * The random seed and the server time fetch are global, so tests set them explicitly before
 * relying on them.
 */
#include "FoundationFixture.h"

#include "engine/core/Random.h"
#include "foundation/utils/DateTime.h"
#include "foundation/utils/DictionaryReadOnlyKeys.h"
#include "foundation/utils/EditorExtensions.h"
#include "foundation/utils/Extensions.h"
#include "foundation/utils/SerialDictionary.h"
#include "foundation/utils/Utils.h"

#include <array>

namespace {
class Marker : public Component {};
class Tuned : public Marker {
public:
    int myLevel = 0;
    std::string myLabel;
    std::vector<float> myCurve;
    // Lists the fields by name and member pointer; the copy test expects all three to be carried
    // over.
    static void Describe(Type<Tuned>& t) {
        t.Field("myLevel", &Tuned::myLevel).Field("myLabel", &Tuned::myLabel).Field("myCurve", &Tuned::myCurve);
    }
};
} // namespace

TEST_F(FoundationTest, CopyOfAComponentTakesTheFieldsItsClassDeclares) {
    Types::Register<Tuned>("Tuned");
    Ref<Object> o = Object::Create("o");
    auto a = o->AddComponent<Tuned>();
    auto b = o->AddComponent<Tuned>();
    auto m = o->AddComponent<Marker>();
    b->myLevel = 3;
    b->myLabel = "copied";
    b->myCurve = {1, 2};
    // The answer is the destination itself, so a null answer can stand for a refused copy.
    EXPECT_EQ(Utils::GetCopyOf(*a, *b), a.Get());
    EXPECT_EQ(a->myLevel, 3);
    EXPECT_EQ(a->myLabel, "copied");
    EXPECT_EQ(a->myCurve, (std::vector<float>{1, 2}));
    // Component is named explicitly because the two arguments have different static types, and
    // deduction would fail.
    EXPECT_EQ(Utils::GetCopyOf<Component>(*a, *m), nullptr) << "different classes copy nothing";
}

TEST(Utils, RemapAndGridIndexesIncludingTheMendedDivisions) {
    EXPECT_FLOAT_EQ(Utils::Remap(5.f, 0.f, 10.f, 0.f, 100.f), 50.f);
    EXPECT_FLOAT_EQ(Utils::Remap(15.f, 0.f, 10.f, 0.f, 100.f), 150.f) << "not clamped";
    // A quarter of the way along a span of 200 is 50, added to -100.
    EXPECT_FLOAT_EQ(Utils::Remap(0.25f, 0.f, 1.f, -100.f, 100.f), -50.f);
    EXPECT_FLOAT_EQ(Utils::Remap(3.f, 2.f, 2.f, 7.f, 9.f), 7.f) << "equal start bounds answer endLow";
    // 5 * 100 / 10 is 50, whereas 5 / 10 first would truncate to 0.
    EXPECT_EQ(Utils::RemapInt(5, 0, 10, 0, 100), 50) << "multiplies before dividing";
    EXPECT_EQ(Utils::RemapInt(10, 0, 10, 0, 100), 100);
    EXPECT_EQ(Utils::RemapInt(3, 4, 4, 7, 9), 7);
    // With a width of 3, index 7 is column 7 % 3 = 1 and row 7 / 3 = 2; Convert2DTo1D reverses it
    // as 2 * 3 + 1.
    EXPECT_EQ(Utils::Convert1Dto2D(7, 3), IVec2(1, 2));
    EXPECT_EQ(Utils::Convert1Dto2D(7, 0), IVec2(7, 0)) << "no division by zero";
    EXPECT_EQ(Utils::Convert2DTo1D(1, 2, 3), 7);
}

TEST(Utils, TolerantComparisons) {
    Quat q = math::Euler(10, 20, 30);
    // A tolerance of zero still accepts identical values, so the comparison includes its bound.
    EXPECT_TRUE(Utils::NearlyEquals(q, q, 0.f));
    EXPECT_FALSE(Utils::NearlyEquals(q, math::Euler(10, 25, 30), 1.f));
    EXPECT_TRUE(Utils::NearlyEquals(Vec3(1, 2, 3), Vec3(1.05f, 2, 3), 0.1f));
    // Only alpha differs here, so alpha counts in the comparison.
    EXPECT_FALSE(Utils::NearlyEquals(Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f), 0.1f));
}

TEST(Utils, ColourAndVectorTexts) {
    const Color magenta{1, 0, 1, 1};
    // Magenta is the answer for colour text that is empty, has too few parts or holds something
    // that is not a number.
    EXPECT_EQ(Utils::ToColor(""), magenta);
    EXPECT_EQ(Utils::ToColor("RGBA(1, 0)"), magenta);
    EXPECT_EQ(Utils::ToColor("RGBA(1, x, 0, 1)"), magenta);
    EXPECT_EQ(Utils::ToColor("RGBA(0.5, 0.25, 0, 1)"), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(Utils::ToColor("RGBA(1.000, 0.500, 0.000, 1.000)"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(Utils::ToVector3(""), Vec3(0));
    EXPECT_EQ(Utils::ToVector3("(1.5, 0.0, -2.0)"), Vec3(1.5f, 0, -2));
    // Malformed vector text throws, unlike malformed colour text; only the empty string gives a
    // zero vector.
    EXPECT_THROW(Utils::ToVector3("(1.5; 2)"), FormatError);
    // One decimal is written, so 0.12 becomes 0.1 and does not survive a round trip.
    EXPECT_EQ(Utils::FromVector3(Vec3(0.12f, 0.5f, 1)), "(0.1, 0.5, 1.0)");
    EXPECT_TRUE(Utils::IsNullEmptyNone(std::optional<std::string>()));
    EXPECT_TRUE(Utils::IsNullEmptyNone("None"));
    EXPECT_FALSE(Utils::IsNullEmptyNone("none"));
}

TEST(Utils, SanitiserRemovesPunctuationAndCutsByCharacter) {
    // Removal comes before the cut: the apostrophe goes first, and then 12 characters reach the N.
    // Cutting first would leave only "Ann-Marie O".
    EXPECT_EQ(Utils::StringSanitiser("Ann-Marie O'Neil!", 12), "Ann-Marie ON");
    EXPECT_EQ(Utils::StringSanitiser("Zoë Ångström-Ødegård", 12), "Zoë Ångström") << "a cut by code point, not byte";
    // A length of -1 means no cut; the underscore is removed while the dot stays.
    EXPECT_EQ(Utils::StringSanitiser("a.b_c", -1), "a.bc");
    // The pattern names what to remove and takes the place of the default set, so only the digits
    // go.
    EXPECT_EQ(Utils::StringSanitiser("abc123", -1, "[0-9]"), "abc");
}

TEST(Utils, RandomTextAndDigest) {
    std::string nonce = Utils::GenerateRandomString(32);
    EXPECT_EQ(nonce.size(), 32u);
    EXPECT_EQ(nonce.find('W'), std::string::npos);
    EXPECT_THROW(Utils::GenerateRandomString(0), ArgumentError);
    // This is the published SHA-256 test vector for "abc", written as lower-case hex.
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Utils, OpenContextOfTheGameStatus) {
    EXPECT_EQ(Utils::ToOpenContext(eGameStatus::Game), eOpenContext::game);
    EXPECT_EQ(Utils::ToOpenContext(eGameStatus::Game, true), eOpenContext::game_hud);
    EXPECT_EQ(Utils::ToOpenContext(eGameStatus::MainMenu), eOpenContext::mainmenu);
    EXPECT_EQ(Utils::ToOpenContext(eGameStatus::MainMenu, true), eOpenContext::mainmenu_hud);
    // The cast makes a status without a context of its own, which has to fall through to none.
    EXPECT_EQ(Utils::ToOpenContext(eGameStatus(7)), eOpenContext::none);
}

TEST(Utils, DateTimesReadBackAndTheZeroDate) {
    DateTime t = *datetime::Parse("2026-12-29T01:19:47.25Z");
    EXPECT_EQ(datetime::ToText(t), "2026-12-29T01:19:47.25Z");
    // 03:19:47.25 at +02:00 is 01:19:47.25 UTC, the same instant; a space is accepted in place of
    // the T.
    EXPECT_EQ(*datetime::Parse("2026-12-29 03:19:47.25+02:00"), t);
    EXPECT_EQ(datetime::ToText(datetime::MIN_DATE), "0001-01-01T00:00:00Z");
    EXPECT_FALSE(datetime::Parse("29/12/2026"));
}

TEST_F(FoundationTest, HierarchySearches) {
    Ref<Object> root = Object::Create("Root");
    Ref<Object> head = Object::Create("Head", root);
    Ref<Object> deep = Object::Create("Deep", head);
    deep->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindChild(*root, "head"), head) << "names compare without case even with matchCase";
    // The search includes the object it starts from.
    EXPECT_EQ(Utils::FindChild(*root, "ROOT"), root);
    head->SetActive(false);
    EXPECT_EQ(Utils::FindChild(*root, "deep"), deep);
    // Deep is itself active, but its parent is not, and with the last argument false the search
    // does not reach it.
    EXPECT_FALSE(Utils::FindChild(*root, "deep", true, false));
    head->SetActive(true);
    EXPECT_FALSE(Utils::FindNode<Marker>(root.Get(), 1)) << "depth 1 looks at the children only";
    EXPECT_TRUE(Utils::FindNode<Marker>(root.Get(), 2));
    EXPECT_TRUE(Utils::FindNode<Marker>(root.Get()));
    EXPECT_FALSE(Utils::FindNode<Marker>(nullptr));
    EXPECT_EQ(Logged("[Utils] [FindNode] Attempt to search null object. :("), 1);
    root->SetLayer(3);
    Utils::SetLayerRecursively(*root, 5);
    // The object passed in keeps its layer; only what lies below it changes.
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(deep->Layer(), 5);
}

TEST_F(FoundationTest, FileReadsJoinRootsAndFailLoudly) {
    // The file starts with a UTF-8 byte order mark, which the reads below must drop, as a JSON
    // parser may reject it.
    WriteData("Content/Book/Chapter.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(Run(Utils::FileReadAllText(DataPath("Content/Book"), nullptr, "Chapter.json")), "{}");
    EXPECT_EQ(Run(Utils::FileReadAllText(DataPath("Content/Book/"), nullptr, "Chapter.json")), "{}");
    EXPECT_TRUE(Run(Utils::FileExists(DataPath("Content/Book/Chapter.json"))));
    EXPECT_FALSE(Run(Utils::FileExists(DataPath("Content/Book/Missing.json"))));
    EXPECT_THROW(Run(Utils::FileReadAllText(DataPath("Missing.json"))), IoError);
    WriteData("empty.txt", "");
    EXPECT_TRUE(Run(Utils::FileExists(DataPath("empty.txt")))) << "an empty file exists off Android";
}

TEST_F(FoundationTest, ServerTimeIsUtcAndTheZeroDateOnFailure) {
    // With no fetch installed there is nothing to ask, and the answer is the zero date.
    Utils::SetServerTimeFetch({});
    EXPECT_EQ(Run(Utils::GetCurrentTime()), datetime::MIN_DATE);
    Utils::SetServerTimeFetch(
        [](std::string*) -> Task<std::optional<std::string>> { co_return std::string("2026-12-29T02:00:00+01:00"); });
    EXPECT_EQ(datetime::ToText(Run(Utils::GetCurrentTime())), "2026-12-29T01:00:00Z");
    // A fetch reports failure by filling in the error text and answering nullopt; the text then
    // ends up in the log.
    Utils::SetServerTimeFetch([](std::string* error) -> Task<std::optional<std::string>> {
        *error = "503";
        co_return std::nullopt;
    });
    EXPECT_EQ(Run(Utils::GetCurrentTime()), datetime::MIN_DATE);
    EXPECT_EQ(Logged("[Utils] [GetCurrentTime] 503"), 1);
    // The fetch is static, so it is removed to keep it from reaching later tests.
    Utils::SetServerTimeFetch({});
}

TEST(Extensions, ShufflesUseTheEngineRandomAndKeepTheSource) {
    std::vector<int> one{1};
    Extensions::ShuffleInPlace(one);
    EXPECT_EQ(one, std::vector<int>{1});
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    Random::Seed(42);
    Extensions::ShuffleInPlace(a);
    // Reseeding puts the generator back where it stood before the first shuffle, so both draw the
    // same numbers.
    Random::Seed(42);
    Extensions::ShuffleInPlace(b);
    EXPECT_EQ(a, b) << "a seeded run shuffles the same way";
    std::vector<int> source{1, 2, 3, 4};
    auto shuffled = Extensions::ShuffleNew(source);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4}));
    // Sorting makes the check independent of the shuffled order: no element may be lost or
    // doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, source);
}

TEST(Extensions, ElementTypeIsWhatTheIndexerAnswers) {
    EXPECT_EQ(Extensions::ElementType(std::vector<int>{}), typeid(int));
    const std::vector<std::string> names;
    EXPECT_EQ(Extensions::ElementType(names), typeid(std::string)) << "without const or reference";
    EXPECT_EQ(Extensions::ElementType(std::array<float, 3>{}), typeid(float));
}

TEST(Utils, DebugHooksAndTheRenderTargetFormatWithoutADevice) {
    EditorExtensions::SetDebugValue("series", std::string("SR0001"));
    EditorExtensions::SetDebugValue("scene", 3);
    EditorExtensions::ClearDebugValue("series");
    // "scene" was set and never cleared, so an empty map shows that nothing was stored at all.
    EXPECT_TRUE(EditorExtensions::myDebugVals.empty()) << "the game keeps no overlay";
    EXPECT_FALSE(EditorExtensions::myDisplayGuide);
    // No device offers a format: the first candidate stands.
    EXPECT_EQ(Utils::GetSupportedRenderTextureFormat(true), gfx::TextureFormat::RGBA8);
}

TEST(Containers, SingleAndMultiValueMaps) {
    SerialDictionary<int> single;
    single.Add("k", 1);
    single.Add("k", 2);
    EXPECT_EQ(single.GetValue("k"), 1) << "Add keeps the old value";
    single.SetValue("k", 3);
    EXPECT_EQ(single["k"], 3);
    EXPECT_EQ(single.Count(), 1u);
    // Reading an absent key answers the default value and adds no entry, as the unchanged count
    // confirms.
    EXPECT_EQ(single.GetValue("absent"), 0);
    EXPECT_EQ(single.Count(), 1u);
    EXPECT_FALSE(single.ContainsKey("K")) << "keys are case-sensitive";

    auto entry = single.GetEntry("k");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value, 3);
    EXPECT_FALSE(single.GetEntry("absent"));

    SerializableDictionary<std::string> multi;
    // The list given for an absent key is detached from the map, so what is pushed to it does not
    // create the key.
    multi.GetValues("absent")->push_back("x");
    EXPECT_FALSE(multi.ContainsKey("absent"));
    multi.GetValues("one")->push_back("y");
    EXPECT_TRUE(multi.GetValues("two")->empty()) << "each absent key answers a list of its own";
    multi.AddValue("k", "a");
    auto held = multi.GetValues("k");
    // A hundred new keys make the map grow, which would expose a held list that pointed into moved
    // storage.
    for (int i = 0; i < 100; ++i) multi.AddValue("filler" + std::to_string(i), "v");
    multi.AddValue("k", "b");
    EXPECT_EQ(*held, (std::vector<std::string>{"a", "b"})) << "a list handed out stays the map's own as it grows";
    held->push_back("c");
    EXPECT_EQ(multi.GetValues("k")->size(), 3u) << "and changes to it show in the map";
    auto given = std::make_shared<std::vector<std::string>>();
    multi.Add("given", given);
    given->push_back("z");
    EXPECT_EQ(*multi.GetValues("given"), std::vector<std::string>{"z"}) << "Add holds the list itself";
    for (int i = 0; i < 100; ++i) multi.Remove("filler" + std::to_string(i));
    multi.Remove("given");
    multi.RemoveValue("k", "c");
    // Only k is left: the fillers and "given" were removed, and the lookups of absent keys added
    // nothing.
    EXPECT_EQ(multi.Count(), 1u);
    EXPECT_EQ(*multi.GetValues("k"), (std::vector<std::string>{"a", "b"}));
    multi.RemoveValue("k", "a");
    multi.RemoveValue("k", "b");
    EXPECT_TRUE(multi.ContainsKey("k")) << "an emptied entry stays";
    multi.Remove("k");
    EXPECT_FALSE(multi.ContainsKey("k"));

    auto map = std::make_shared<OrderedMap<std::string, int>>();
    map->Set("a", 1);
    DictionaryReadOnlyKeys<std::string, int> view(map);
    EXPECT_THROW(view.Add("b", 2), NotImplementedError);
    EXPECT_THROW(view.Clear(), NotImplementedError);
    // Remove refuses by answering false where Add and Clear throw; Put on an existing key does go
    // through.
    EXPECT_FALSE(view.Remove("a"));
    EXPECT_EQ(map->Count(), 1u);
    view.Put("a", 5);
    EXPECT_EQ(view.At("a"), 5);
    EXPECT_TRUE(view.IsReadOnly());

    auto done = std::make_shared<Utils::ValueWrapper<bool>>(false);
    done->Value = true;
    EXPECT_TRUE(Utils::ValueWrapper<bool>::Of(done));
    // A null wrapper reads as false, so callers need no check of their own.
    EXPECT_FALSE(Utils::ValueWrapper<bool>::Of(nullptr));
}

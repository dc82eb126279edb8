/*
 * Checks a character configuration through its three ways out: the flat text record, JSON, and the
 * slots it shares with an outfit. The record rounds vectors and the JSON form does not, so a value
 * can differ by the path it took. The exact counts of keys, fields and events are part of what is
 * checked.
 */
#include "FoundationFixture.h"

#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/json/JSONLoader.h"

TEST_F(FoundationTest, CharacterRecordHasItsSeventySixKeysInFieldOrder) {
    HumanConfig h;
    // Both spellings give "Player_id" first, so the underscore is added only where the prefix
    // lacks one.
    for (const char* prefix : {"Player", "Player_"}) {
        auto record = h.GetRecord(prefix);
        ASSERT_EQ(record.Count(), 76u);
        EXPECT_EQ(record.Wrapped().Entries().front().first, "Player_id");
        EXPECT_EQ(record.Wrapped().Entries().back().first, "Player_hat");
    }
    auto bare = h.GetRecord("");
    EXPECT_EQ(bare.Wrapped().Entries()[4].first, "pronoun");
    EXPECT_EQ(bare.At("pronoun").ToText(), "Nonbinary");
    EXPECT_EQ(h.Pronoun, EPronoun::Nonbinary);
    EXPECT_EQ(h.BodyShape, HumanConfig::DEFAULT_BODYSHAPE);
    EXPECT_EQ(h.HairHighlightStrength04, HumanConfig::DEFAULT_HAIR_HIGHLIGHT_STRENGTH);
    // Equal to the record's key count: a newly described field changes this number and the record
    // must follow.
    EXPECT_EQ(Types::Of<HumanConfig>().AllFields().size(), 76u);
}

TEST_F(FoundationTest, CharacterVectorsRoundToOneDecimalThroughARecordButNotThroughJson) {
    HumanConfig h;
    h.Init("Player");
    // 0.12 has two decimals on purpose: the record and the clone give 0.1, while the source and
    // the JSON form keep 0.12.
    h.PropSkinHSV(Vec3(0.12f, 0.5f, 1));
    h.PropId("Renamed");
    EXPECT_EQ(h.ArchiveId(), "Player") << "PropId changes Id only";
    EXPECT_EQ(h.GetRecord("").At("skinhsv").ToText(), "(0.1, 0.5, 1.0)");
    auto clone = h.Clone();
    EXPECT_EQ(clone->SkinHSV, Vec3(0.1f, 0.5f, 1));
    EXPECT_EQ(h.SkinHSV, Vec3(0.12f, 0.5f, 1));
    // The clone takes its archive id from the changed Id, though the source still answers
    // "Player".
    EXPECT_EQ(clone->ArchiveId(), "Renamed");
    EXPECT_EQ(clone->Id, "Renamed");
    EXPECT_FALSE(clone->IsDirty());

    Json js = Json::object();
    JSONLoader::SerializeFieldsToJSON(static_cast<const Record*>(&h), js);
    EXPECT_EQ(js.size(), 77u) << "Type, then the 76 fields (Name in the object name's place)";
    EXPECT_EQ(js.begin().key(), "Type");
    EXPECT_EQ(std::next(js.begin()).key(), "Name");
    HumanConfig back;
    JSONLoader::SerializeJSONToFields(js, &back);
    EXPECT_EQ(back.SkinHSV, h.SkinHSV);
    EXPECT_EQ(back.Name, "Player");
    // Enum names are read without regard to case, and vector parts above 1 are stored unclamped.
    JSONLoader::SerializeJSONToFields(Json::parse(R"({"Pronoun": "female", "SkinHSV": {"x": 1, "y": 2, "z": 3}})"),
                                      &back);
    EXPECT_EQ(back.Pronoun, EPronoun::Female);
    EXPECT_EQ(back.SkinHSV, Vec3(1, 2, 3));
    EXPECT_ANY_THROW(JSONLoader::SerializeJSONToFields(Json::parse(R"({"Pronoun": "robot"})"), &back));
}

TEST_F(FoundationTest, CharacterAndOutfitExchangeTheirSlots) {
    HumanConfig h;
    OutfitArchive outfit;
    int events = 0;
    outfit.OnOutfitModified.Add([&](OutfitArchive&) { ++events; });
    h.CopyToOutfit(&outfit);
    // One copy raises twenty modified events, not a single one at the end.
    EXPECT_EQ(events, 20);
    EXPECT_EQ(outfit.Top(), "TShirt01Black");
    EXPECT_EQ(outfit.Shoes(), "LowTopSneakers01Black");
    EXPECT_EQ(outfit.BlushStrength(), 0.5f);
    h.CopyToOutfit(nullptr);
    EXPECT_EQ(Logged("[HumanConfig] [CopyToOutfit] outfit reference is null!"), 1);

    OutfitArchive keep;
    keep.Init("keep", true);
    HumanConfig before = h;
    h.ClearDirty();
    // Nothing the outfit holds differs yet, so the compared fields stay the same, but the override
    // still marks the character dirty.
    h.OverrideFromOutfit(keep);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(h.Top, before.Top);
    EXPECT_EQ(h.BlushStrength, before.BlushStrength);
    keep.SetHat("HatNone");
    keep.SetTop("Hoodie02");
    keep.SetEyeshadowStrength(0.9f);
    // A hat is put on first, so that the result shows "HatNone" replacing it like any other value
    // instead of being skipped as unset.
    h.Hat = "Beret";
    h.OverrideFromOutfit(keep);
    EXPECT_EQ(h.Hat, "HatNone");
    EXPECT_EQ(h.Top, "Hoodie02");
    EXPECT_EQ(h.EyeshadowStrength, 0.9f);
}

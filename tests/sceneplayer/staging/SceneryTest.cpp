/*
 * Tests placing scenery in a set and switching its variants, meaning named groups of states that
 * each show their own child object. A component first looks for an object by tag and otherwise
 * makes one from a template, which may arrive some frames later; position and state are applied in
 * both cases. The same component, and the one for whole sets, also list the variants for authors
 * and give the index of the chosen one, with -1 for a choice that does not exist.
 */
#include "StagingFixture.h"

#include "sceneplayer/Subset.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/Variant.h"
#include "sceneplayer/staging/SubplotSetNodeComponents.h"

namespace {

class SceneryTest : public StagingTest {
protected:
    /// An object with a variant "Shade" of the states "Open" and "Shut", each showing a child.
    static Ref<Variant> Shaded(Object& object) {
        // Each state's child carries the state's name, so tests can find it with Find("Shut") and
        // look at whether it is active.
        auto variant = object.AddComponent<Variant>();
        variant->myVariantName = "Shade";
        for (const char* state : {"Open", "Shut"})
            variant->myVariantStates.push_back({state, Object::Create(state, object.SelfRef())});
        return variant;
    }
    // Every placement asks for the state "Shut", the second one. A variant left on its first state
    // would therefore fail the checks.
    Ref<SubplotSceneryNodeComponent> Place(std::optional<std::string> id, const std::string& tag) {
        auto c = myFirst->GetObject().AddComponent<SubplotSceneryNodeComponent>();
        c->myObjectId = std::move(id);
        c->myTag = tag;
        c->myPosition = {2, 0, 3};
        c->myVariant = "Shade";
        c->myState = "Shut";
        return c;
    }
};

} // namespace

TEST_F(SceneryTest, ATaggedSetObjectWithAnEmptyIdIsMovedAndSwitched) {
    auto lamp = Object::Create("Lamp");
    lamp->AddComponent<Scenery>()->SetTag("lamp");
    Ref<Variant> shade = Shaded(*lamp);
    auto c = Place(std::nullopt, "lamp");
    c->BeginComponent(*myGraph);
    EXPECT_EQ(c->GetSceneryObject(), lamp);
    EXPECT_EQ(lamp->Position(), Vec3(2, 0, 3));
    EXPECT_EQ(lamp->Rotation(), Quat(1, 0, 0, 0));
    EXPECT_TRUE(lamp->Find("Shut")->ActiveSelf());
    EXPECT_FALSE(lamp->Find("Open")->ActiveSelf());
    // Beginning again must reuse the object found by its tag, neither destroying it nor making
    // another.
    c->BeginComponent(*myGraph); // again: the same object
    EXPECT_EQ(c->GetSceneryObject(), lamp);
    EXPECT_TRUE(lamp);
}

TEST_F(SceneryTest, ATemplateThatArrivesLateIsPlacedAndSwitchedWhenMade) {
    auto held = Object::Create("Awning");
    Shaded(*held);
    theStore["Awning"] = Held(held);
    std::ofstream(myRoot / "data" / "AssetList.json")
        << R"({"Assets": [{"Address": "Awning", "AssetPath": "Awning"}]})";
    Run(AssetLoader::MakeValid());
    // No object carries the tag "awning" yet, so the template has to be used.
    auto c = Place(std::string("Awning"), "awning");
    c->BeginComponent(*myGraph);
    Play(0.1);
    Ref<Object> made = c->GetSceneryObject();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Position(), Vec3(2, 0, 3));
    EXPECT_TRUE(made->Find("Shut")->ActiveSelf());
    // The made object carries the tag and the id, just as the lamp placed by hand carries its tag,
    // so it can be found by that tag.
    EXPECT_EQ(made->GetComponent<Scenery>()->GetTag(), "awning");
    EXPECT_EQ(made->GetComponent<Scenery>()->myId, "Awning");

    auto none = Place(std::string(), "nothing");
    none->BeginComponent(*myGraph);
    Play(0.1);
    EXPECT_FALSE(none->GetSceneryObject()); // no tag found, no template: nothing is made
}

TEST_F(SceneryTest, TheObjectsVariantsAreListedWithTheChosenVariantAndState) {
    auto lamp = Object::Create("Lamp");
    lamp->AddComponent<Scenery>()->SetTag("lamp");
    auto light = lamp->AddComponent<Variant>();
    light->myVariantName = "Light";
    Ref<Variant> shade = Shaded(*lamp);
    // Were children searched too, "Bulb" would turn up in the list of names compared below.
    Object::Create("Bulb", lamp)->AddComponent<Variant>()->myVariantName = "Bulb"; // a child's is not the object's
    auto c = Place(std::nullopt, "lamp");
    c->BeginComponent(*myGraph);
    EXPECT_EQ(c->myVariantNames, (std::vector<std::string>{"Light", "Shade"}));
    EXPECT_EQ(c->myVariants, (std::vector<Ref<Variant>>{light, shade}));
    // Both indices count from 0 in the order of adding: Light 0 and Shade 1, then Open 0 and Shut
    // 1.
    EXPECT_EQ(c->myVariantIndex, 1);
    EXPECT_EQ(c->myVariantStateIndex, 1); // "Shut"
    c->myVariant = "Gone";
    c->SetupVariants();
    EXPECT_EQ(c->myVariantIndex, -1);
}

namespace {

class SetVariantTest : public ForgedStageTest {
protected:
    // These tests need set data on disk. A skip in SetUp also keeps the test body from running, so
    // absent data is reported as skipped and not as failed.
    void SetUp() override {
        if (!OpenForgedData({"Sets/ClothingBoutique/ClothingBoutique.json"}))
            GTEST_SKIP() << "the forged sets are not in " << myData;
    }
};

} // namespace

TEST_F(SetVariantTest, AuthorsFindTheChosenVariantAndStateAmongTheSets) {
    auto c = Object::Create("Node")->AddComponent<SubplotSetVariantNodeComponent>();
    c->myVariant = "FittingCurtain";
    c->myState = "Open";
    c->SetUpEditor(); // no set yet: nothing is found or changed
    EXPECT_EQ(c->myVariantIndex, -1);
    auto subset = Run(Subsystem<Subset>::Create());
    auto config = std::make_shared<SubsetConfig>();
    config->SetName = "ClothingBoutique";
    // Run waits for the load to end, so the set's variants exist when SetUpEditor searches again.
    Run(subset->Load(config));
    c->SetUpEditor();
    EXPECT_EQ(c->myVariantIndex, 1); // after the mannequin
    EXPECT_EQ(c->myVariantStateIndex, 1);
    // An unknown state clears only what belongs to it: the variant is still named correctly, and
    // the state index becomes -1.
    c->myState = "Ajar";
    c->SetUpEditor();
    EXPECT_EQ(c->myVariantStateIndex, -1);
    c->myVariant = "Gone";
    c->SetUpEditor();
    EXPECT_EQ(c->myVariantIndex, -1);
}

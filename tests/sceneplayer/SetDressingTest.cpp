/*
 * Checks the parts that dress a stage one at a time: outfits and lovers in the set configuration,
 * times of day and lighting, variants, tagged scenery, crowds and actors. Most tests build a few
 * objects by hand, add the component, call it and read the result back from the objects. The time
 * of day is tried on a full imitation of a set, because it changes skies, cards, lights and a
 * shader global together. Configurations are also read from JSON, to fix their defaults and the
 * input they refuse.
 */
#include "StageFixture.h"

#include "engine/core/Layers.h"
#include "engine/io/Json.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/scenes/SubsetConfig.h"
#include "sceneplayer/set/Actor.h"
#include "sceneplayer/set/Crowd.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/Set.h"

#include <limits>
#include <utility>

namespace {
using Outfit = SubsetConfig::SceneOutfit;

// Only these three garments are set; the id, the hat and the rest keep their defaults, so a test
// can see what gets filled in.
Outfit Make(std::string top, std::string bottom, std::string onePiece) {
    Outfit o;
    o.Top = std::move(top);
    o.Bottom = std::move(bottom);
    o.OnePiece = std::move(onePiece);
    return o;
}

/// A set root as the catalogue makes one: sky holder of eight, card holder of four, a light.
struct FakeSet {
    Ref<Object> root;
    Ref<Set> set;
    Ref<SetLighting> lighting;
    std::vector<Ref<gfx::Light>> extras;

    FakeSet(int extraLights = 2) {
        root = Object::Create("FakeSet");
        auto sky = Object::Create("Skybox", root);
        for (int i = 0; i < 8; ++i) Object::Create("Sky" + std::to_string(i), sky);
        auto cards = Object::Create("BackgroundCards", root);
        for (int i = 0; i < 4; ++i) Object::Create("Card" + std::to_string(i), cards);
        auto lightObject = Object::Create("EnvironmentLight", root);
        set = root->AddComponent<Set>();
        lighting = root->AddComponent<SetLighting>();
        lighting->myEnvironmentLight = lightObject->AddComponent<gfx::Light>();
        for (int i = 0; i < extraLights; ++i) {
            extras.push_back(Object::Create("Extra", root)->AddComponent<gfx::Light>());
            // 7 appears in none of the settings below, so a light that still has it was not
            // touched.
            extras.back()->SetIntensity(7);
        }
        lighting->myAdditionalLights = extras;
        lighting->mySkybox = sky;
        lighting->myBackgroundCard = cards;
        // Three intensities are given although the default set has two extra lights, so the night
        // settings do not match. Noon is replaced further down with two values and does match.
        for (auto* s : {&lighting->myNoonSettings, &lighting->myNightSettings})
            s->additionalLightIntensity = {0.5f, 0.25f, 0.1f};
        lighting->myNightSettings.ambientColor = Color(0.1f, 0.2f, 0.3f, 1);
        lighting->myNightSettings.lightIntensity = 0.4f;
        lighting->myNightSettings.isWindowOn = true;
        lighting->myNoonSettings.additionalLightIntensity = {0.5f, 0.25f};
    }
    // Gives the index of the one active child. Otherwise the answer is negative and tells how many
    // were active: none gives -1, two give -3. A leftover sky therefore cannot pass for the right
    // one.
    int Shown(const char* holder) const {
        int shown = -1, count = 0;
        const auto& children = root->Find(holder)->Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i]->ActiveSelf()) shown = int(i), ++count;
        return count == 1 ? shown : -1 - count;
    }
};
} // namespace

TEST_F(StageTest, SceneOutfitsAreMadeValid) {
    // A top or a bottom wins over a one-piece, which becomes "OnePieceNone" even if one was named.
    // A one-piece alone is kept, and with nothing named all three say no change.
    struct Row {
        Outfit in;
        const char *top, *bottom, *onePiece;
    } rows[] = {
        {Make("Tee", "", "Gown"), "Tee", "BottomNoChange", "OnePieceNone"},
        {Make("", "", "Gown"), "TopNoChange", "BottomNoChange", "Gown"},
        {Make("", "Jeans", ""), "TopNoChange", "Jeans", "OnePieceNone"},
        {Make("", "", ""), "TopNoChange", "BottomNoChange", "OnePieceNoChange"},
    };
    for (const Row& r : rows) {
        Outfit o = Subset::MakeSceneOutfitValid(r.in);
        EXPECT_EQ(o.Top, r.top);
        EXPECT_EQ(o.Bottom, r.bottom);
        EXPECT_EQ(o.OnePiece, r.onePiece);
        EXPECT_EQ(o.Shoes, "ShoesNoChange");
        EXPECT_EQ(o.Glasses, "GlassesNoChange");
        EXPECT_EQ(o.Hat, ""); // the hat is never filled in
    }
}

TEST_F(StageTest, TheLoverListKeepsOneEntryPerId) {
    SubsetConfig c;
    c.AddLover("Lover1");
    c.AddLover("Lover1");
    c.AddLover("Lover2");
    ASSERT_EQ(c.LoverCount(), 2);
    // A lover added by id starts with a hat of no change, unlike the outfits in the test above,
    // whose empty hat stays empty.
    EXPECT_EQ(c.GetLoverOutfit(0).Hat, "HatNoChange");
    // An index out of range, past the end or negative, gives a blank outfit, while an unknown id
    // throws, as checked below.
    EXPECT_EQ(c.GetLoverOutfit(5).Id, "");
    EXPECT_EQ(c.GetLoverOutfit(-1).Top, "");
    // Pushing onto the list directly goes round the check for duplicates. With two entries for
    // "Lover1" the lookup by id throws, rather than picking one.
    c.LoverSceneOutfit.push_back(std::make_shared<Outfit>(Make("A", "", "")));
    c.LoverSceneOutfit.back()->Id = "Lover1";
    EXPECT_THROW(c.GetLoverOutfit(std::string("Lover1")), ArgumentError);
    EXPECT_THROW(c.GetLoverOutfit(std::string("Nobody")), ArgumentError);
    Outfit last = Make("Coat", "", "");
    last.Id = "Lover1";
    // Both old entries of "Lover1" go and the new one is put at the end: three entries minus two
    // plus one leaves two, with "Lover2" at index 0 and the coat at index 1.
    c.SetLoverOutfit("Lover1", last);
    ASSERT_EQ(c.LoverCount(), 2);
    EXPECT_EQ(c.GetLoverOutfit(1).Top, "Coat");
    EXPECT_EQ(c.GetLoverOutfit(std::string("Lover1")).Top, "Coat");
    c.RemoveLover("Lover2");
    EXPECT_EQ(c.LoverCount(), 1);
}

TEST_F(StageTest, SetFilesReadWithTheirDefaultsAndNamesInAnyCase) {
    SubsetConfig plain;
    JSONLoader::SerializeJSONToFields(Json::parse(R"({"SetName": "MoorlandRoad"})"), &plain);
    EXPECT_EQ(plain.SetName, "MoorlandRoad");
    // Fields that the file leaves out keep the defaults of the configuration, so these values are
    // what a short set file means.
    EXPECT_EQ(plain.TimeOfDay, ETimeOfDay::Dawn);
    EXPECT_EQ(plain.Weather, EWeather::Clear);
    EXPECT_EQ(plain.PlayerOutfit, EInitialPlayerOutfit::LastSceneOutfit);
    EXPECT_EQ(plain.PlayerSceneOutfit.Top, "");
    EXPECT_EQ(plain.LoverCount(), 0);
    EXPECT_FALSE(plain.LoadingScreen);

    SubsetConfig full;
    JSONLoader::SerializeJSONToFields(Json::parse(R"({
        "Type": "SubsetConfig", "Name": "x", "SetName": "ClothingBoutique", "LoadingScreen": "Shop",
        "TimeOfDay": "night", "Weather": "SNOW", "PlayerOutfit": "sceneoutfit",
        "PlayerSceneOutfit": {"Id": "party", "Top": "Tee"},
        "LoverSceneOutfit": [{"Type": "SubsetConfig+SceneOutfit", "Id": "Lover1", "Hat": "Cap"}]})"),
                                      &full);
    // The names of enum values are matched without regard to case, so "night", "SNOW" and
    // "sceneoutfit" are all understood.
    EXPECT_EQ(full.TimeOfDay, ETimeOfDay::Night);
    EXPECT_EQ(full.Weather, EWeather::Snow);
    EXPECT_EQ(full.PlayerOutfit, EInitialPlayerOutfit::SceneOutfit);
    EXPECT_EQ(*full.LoadingScreen, "Shop");
    EXPECT_EQ(full.PlayerSceneOutfit.Id, "party");
    ASSERT_EQ(full.LoverCount(), 1);
    EXPECT_EQ(full.GetLoverOutfit(0).Hat, "Cap");

    SubsetConfig bad;
    // An unknown name throws instead of falling back to the default. An entry in the lover list
    // must also name its type, or the read throws.
    EXPECT_ANY_THROW(JSONLoader::SerializeJSONToFields(Json::parse(R"({"TimeOfDay": "teatime"})"), &bad));
    EXPECT_ANY_THROW(JSONLoader::SerializeJSONToFields(Json::parse(R"({"LoverSceneOutfit": [{"Id": "x"}]})"), &bad));
}

TEST_F(StageTest, TimesOfDayShowTheirSkyAndCardAndSetTheGlobals) {
    FakeSet s;
    // Eight times share four cards, two times to a card, while each time has a sky of its own:
    // Dawn and Dusk, for example, both show card 2 with skies 0 and 4.
    struct Row {
        ETimeOfDay time;
        int sky, card;
    } rows[] = {{ETimeOfDay::Dawn, 0, 2},     {ETimeOfDay::Sunrise, 1, 0}, {ETimeOfDay::Noon, 2, 0},
                {ETimeOfDay::Sunset, 3, 1},   {ETimeOfDay::Dusk, 4, 2},    {ETimeOfDay::Night, 5, 3},
                {ETimeOfDay::Romantic, 6, 1}, {ETimeOfDay::Horror, 7, 3}};
    for (const Row& r : rows) {
        s.set->SetTime(r.time);
        EXPECT_EQ(s.Shown("Skybox"), r.sky) << Enums::Name(r.time);
        EXPECT_EQ(s.Shown("BackgroundCards"), r.card) << Enums::Name(r.time);
        EXPECT_EQ(s.lighting->myTimeOfDay, r.time);
    }
    // The loop has already applied noon to these lights, so they are set to 7 again before the
    // night check.
    for (auto& extra : s.extras) extra->SetIntensity(7);
    s.set->SetTime(ETimeOfDay::Night);
    EXPECT_FLOAT_EQ(s.lighting->myEnvironmentLight->Intensity(), 0.4f);
    EXPECT_FLOAT_EQ(gfx::Shader::GetGlobalColor("GlobalAmbientColor").b, 0.3f);
    // Three intensities for two lights: the extra lights are left alone.
    EXPECT_FLOAT_EQ(s.extras[0]->Intensity(), 7);
    s.set->SetTime(ETimeOfDay::Noon);
    EXPECT_FLOAT_EQ(s.extras[0]->Intensity(), 0.5f);
    EXPECT_FLOAT_EQ(s.extras[1]->Intensity(), 0.25f);

    EXPECT_THROW(s.set->SetTime(ETimeOfDay(8)), ArgumentError);
    // The refused value left the last good time in place.
    EXPECT_EQ(s.lighting->myTimeOfDay, ETimeOfDay::Noon);
    // A missing environment light and, after it, a missing lighting component are both refused
    // with the same error.
    s.lighting->myEnvironmentLight = {};
    EXPECT_THROW(s.set->SetTime(ETimeOfDay::Dusk), ArgumentError);
    Object::Destroy(s.lighting.As<Component>(), DestroyMode::Immediate);
    EXPECT_THROW(s.set->SetTime(ETimeOfDay::Dusk), ArgumentError);
}

TEST_F(StageTest, TheLightingMovesTheSetOntoTheEnvironmentLayer) {
    auto root = Object::Create("Root");
    auto lamp = Object::Create("Lamp", root);
    auto glass = Object::Create("Glass", lamp);
    glass->SetLayer(layers::UNLIT);
    auto bulb = Object::Create("Bulb", glass);
    bulb->SetLayer(layers::DEFAULT);
    // Adding the component is enough to move the layers. Only objects below the root that are on
    // the default layer change; the unlit glass keeps its layer, but the walk goes on beneath it
    // and still moves the bulb.
    root->AddComponent<SetLighting>();
    EXPECT_EQ(root->Layer(), layers::DEFAULT);
    EXPECT_EQ(lamp->Layer(), layers::ENVIRONMENT);
    EXPECT_EQ(glass->Layer(), layers::UNLIT);
    EXPECT_EQ(bulb->Layer(), layers::ENVIRONMENT);
}

TEST_F(StageTest, VariantsShowOneStateAndIgnoreUnknownNames) {
    auto root = Object::Create("Gate");
    auto closed = Object::Create("Closed", root), open = Object::Create("Open", root);
    auto ajar = Object::Create("Ajar", root);
    Variant v;
    // "Open" is listed twice on purpose: applying a state shows every object listed under its
    // name, so both the open and the ajar gate appear.
    v.myVariantStates = {{"Closed", closed}, {"Open", open}, {"Open", ajar}};
    auto variant = root->AddComponent<Variant>(v);
    // The first state in the list is the one shown as soon as the component is added.
    EXPECT_TRUE(closed->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_EQ(variant->States(), (std::vector<std::string>{"Closed", "Open", "Open"}));
    variant->ApplyState("Broken");
    EXPECT_TRUE(closed->ActiveSelf());
    variant->ApplyState("Open");
    EXPECT_FALSE(closed->ActiveSelf());
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_TRUE(ajar->ActiveSelf());
}

TEST_F(StageTest, SceneryIsFoundByTag) {
    auto wall = Object::Create("Wall");
    auto s = wall->AddComponent<Scenery>();
    EXPECT_EQ(s->GetTag(), "");
    s->AddTag("wall");
    s->AddTag("stone");
    s->AddTag("wall");
    // Adding the same tag again changes nothing, so three calls leave two tags.
    EXPECT_EQ(s->myTags.size(), 2u);
    EXPECT_EQ(Scenery::Find("stone"), wall);
    EXPECT_FALSE(Scenery::Find(""));
    // Tags are compared with their case, and an empty tag finds nothing.
    EXPECT_FALSE(Scenery::Find("Stone"));
    // Setting a tag replaces the whole list, so the earlier "wall" and "stone" are gone.
    s->SetTag("gate");
    EXPECT_EQ(s->GetTag(), "gate");
    EXPECT_FALSE(s->HasTag("wall"));
}

TEST_F(StageTest, CrowdsAreLaidOutByTheirLayout) {
    // The size is rounded up, 2.5 to 3 places, and each place is one spacing further along: 2 * 4
    // = 8 for the last.
    auto line = Crowd::Places(Crowd::eLayout::LINE, 2.5f, 4);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_FLOAT_EQ(line[2].x, 8);
    // Ten places do not fill a square, so the grid holds 16, the four by four square that is the
    // smallest with room for ten.
    EXPECT_EQ(Crowd::Places(Crowd::eLayout::GRID, 10, 4).size(), 16u);
    auto random = Crowd::Places(Crowd::eLayout::RANDOM, 10, 2);
    ASSERT_FALSE(random.empty());
    // The root of 20, the size times the spacing, is about 4.47. Random places must stay within
    // that distance of the middle along x, and no two may be closer than the spacing of 2.
    float half = std::sqrt(20.f);
    for (size_t i = 0; i < random.size(); ++i) {
        EXPECT_LE(std::abs(random[i].x), half);
        for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::length(random[i] - random[j]), 2.f);
    }

    // A spacing that no two points can fall below would never end the layout (it once filled memory).
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (auto [size, spacing] : {std::pair{10.f, 0.f}, {10.f, -4.f}, {10.f, nan}, {nan, 4.f}, {inf, 4.f}})
        EXPECT_TRUE(Crowd::Places(Crowd::eLayout::RANDOM, size, spacing).empty()) << size << " " << spacing;
    // A square of no width holds one extra: every later point lands on it.
    EXPECT_EQ(Crowd::Places(Crowd::eLayout::RANDOM, 0, 4).size(), 1u);

    Templates::Register(Crowd::CROWD_ACTOR, [](Object&) {}); // the block's material needs a GL context
    auto area = Object::Create("Area");
    auto crowd = area->AddComponent<Crowd>();
    crowd->myLayout = Crowd::eLayout::LINE;
    crowd->myCrowdSize = 2;
    crowd->test = true;
    // Setting the flag alone builds nothing that is checked here; the crowd is read only after a
    // frame has run, and its figures are children of the area.
    Engine::Frame(1.0 / 30);
    ASSERT_EQ(crowd->myCrowd.size(), 2u);
    EXPECT_EQ(crowd->myCrowd[1]->Parent(), area.Get());
}

TEST_F(StageTest, ActorsAimTheirFiguresHandsAtTheirTargets) {
    auto figure = Object::Create("Figure");
    auto rig = Object::Create("Rig", figure);
    auto animator = rig->AddComponent<anim::Animator>();
    auto target = Object::Create("Cup");
    target->SetPosition({0.3f, 1.1f, 0.2f});
    Actor a;
    a.leftHandTarget = target;
    // The actor sits on the figure and the animator on a child, so the actor has to search below
    // itself. The target is set on the value that the component is made from.
    auto actor = figure->AddComponent<Actor>(a);
    EXPECT_EQ(actor->myAnimator, animator);
    ASSERT_TRUE(rig->GetComponent<ActorRelay>()); // the animator calls only what sits beside it
    // Called directly here, so the hand's goal can be checked without running an animation.
    actor->ApplyIK();
    EXPECT_EQ(animator->GetIKPosition(anim::IKGoal::LeftHand), target->Position());
}

/*
 * Drives the reflection-based JSON loader with small types made for these tests. Each type lists
 * its streamed fields in Describe, JsonTest::SetUp registers them, and the loader then writes or
 * reads an instance field by field in that order. The tests cover a full round trip, lenient
 * conversion of odd values, input that must throw, the limits on which type a list element may
 * name, and the handling of deep, inherited and name fields.
 */
#include "FoundationFixture.h"

#include "foundation/archives/EPronoun.h"
#include "foundation/core/DataAsset.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/utils/Utils.h"

namespace {

// A plain value type with no Record or Component base. It is registered under the nested name
// "Everything+Waypoint", and its equality lets whole lists be compared in one check.
struct Waypoint {
    Vec3 position{0};
    float time = 0;
    bool operator==(const Waypoint&) const = default;
    static void Describe(Type<Waypoint>& t) {
        t.Streamed("position", &Waypoint::position).Streamed("time", &Waypoint::time);
    }
};

// Base of a polymorphic list. Star describes only spikes; sides reaches it through the base given
// at registration.
struct Shape : Record {
    int sides = 0;
    static void Describe(Type<Shape>& t) { t.Streamed("sides", &Shape::sides); }
};
struct Star : Shape {
    float spikes = 0;
    static void Describe(Type<Star>& t) { t.Streamed("spikes", &Star::spikes); }
};
// Has the same field as Shape but no relation to it, so a test can show that matching fields do
// not make a type acceptable.
struct Stranger : Record {
    int sides = 0;
    static void Describe(Type<Stranger>& t) { t.Streamed("sides", &Stranger::sides); }
};

class Handler : public Component {
public:
    // The default of 1 tells a newly made handler apart from those the tests set to 9 and 4.
    int myWeight = 1;
    static void Describe(Type<Handler>& t) { t.Streamed("myWeight", &Handler::myWeight); }
};

/// One field of every row of the serializer's table.
class Everything : public Component {
public:
    // Same type as myDecisionHandler below, but described without Deep, so it is written as an
    // object name and not as nested content.
    Ref<Handler> myTarget;
    EPronoun myPronoun = EPronoun::Male;
    bool myFlag = false;
    Color myColor;
    int myCount = 0;
    std::string myText;
    float myValue = 0;
    Quat myTurn{1, 0, 0, 0};
    Vec2 myVec2{0};
    Vec3 myVec3{0};
    Vec4 myVec4{0};
    Rect myRect;
    Curve myCurve;
    Ref<Handler> myDecisionHandler;
    std::vector<int> myInts;
    std::vector<std::string> myTexts;
    std::vector<float> myFloats;
    std::vector<Vec3> myVec3s;
    std::vector<Vec2> myVec2s;
    Waypoint myWaypoint;
    std::vector<Waypoint> myWaypoints;
    std::vector<std::shared_ptr<Shape>> myShapes;
    std::vector<Ref<Handler>> myHandlers;
    int myHidden = 7; // reflected, not streamed

    // The order here is the order of reading. The test of partial reads needs myFlag before
    // myColor and myCount after it, so moving these rows changes its outcome.
    static void Describe(Type<Everything>& t) {
        t.Streamed("myTarget", &Everything::myTarget)
            .Streamed("myPronoun", &Everything::myPronoun)
            .Streamed("myFlag", &Everything::myFlag)
            .Streamed("myColor", &Everything::myColor)
            .Streamed("myCount", &Everything::myCount)
            .Streamed("myText", &Everything::myText)
            .Streamed("myValue", &Everything::myValue)
            .Streamed("myTurn", &Everything::myTurn)
            .Streamed("myVec2", &Everything::myVec2)
            .Streamed("myVec3", &Everything::myVec3)
            .Streamed("myVec4", &Everything::myVec4)
            .Streamed("myRect", &Everything::myRect)
            .Streamed("myCurve", &Everything::myCurve)
            .Streamed("myDecisionHandler", &Everything::myDecisionHandler, Deep)
            .Streamed("myInts", &Everything::myInts)
            .Streamed("myTexts", &Everything::myTexts)
            .Streamed("myFloats", &Everything::myFloats)
            .Streamed("myVec3s", &Everything::myVec3s)
            .Streamed("myVec2s", &Everything::myVec2s)
            .Streamed("myWaypoint", &Everything::myWaypoint)
            .Streamed("myWaypoints", &Everything::myWaypoints)
            .Streamed("myShapes", &Everything::myShapes)
            .Streamed("myHandlers", &Everything::myHandlers)
            .Field("myHidden", &Everything::myHidden);
    }
};

// Adds one field to an inherited set, to show that reading and writing cover both the base fields
// and its own.
class Derived : public Everything {
public:
    int myOwn = 0;
    static void Describe(Type<Derived>& t) { t.Streamed("myOwn", &Derived::myOwn); }
};

// Streams a field called Name, which meets the object name that the loader writes under the same
// key.
class Named : public DataAsset {
public:
    std::string Name = "display";
    static void Describe(Type<Named>& t) { t.Streamed("Name", &Named::Name); }
};

class JsonTest : public FoundationTest {
protected:
    // The base set-up comes first. Types with a described parent name it as the second template
    // argument, which is how Star gets sides and Derived gets the fields of Everything.
    void SetUp() override {
        FoundationTest::SetUp();
        Types::Register<Waypoint>("Everything+Waypoint");
        Types::Register<Shape>("Shape");
        Types::Register<Star, Shape>("Star");
        Types::Register<Stranger>("Stranger");
        Types::Register<Handler>("Handler");
        Types::Register<Everything>("Everything");
        Types::Register<Derived, Everything>("Derived");
        Types::Register<Named, DataAsset>("Named");
    }
    // The component sits on a new object in the loaded scene, so tests that count components must
    // allow for each call.
    Ref<Everything> Make(const char* name = "everything") { return Object::Create(name)->AddComponent<Everything>(); }
    // Parsing and loading are both inside the call, so malformed text would throw here too; the
    // failure cases therefore use valid JSON that the loader refuses.
    void Read(Ref<Everything> target, const char* text) {
        JSONLoader::SerializeJSONToFields(Json::parse(text), target.Get());
    }
};

} // namespace

TEST_F(JsonTest, EveryValueFormSurvivesWritingAndReading) {
    Ref<Everything> src = Make("source");
    Ref<Handler> target = Object::Create("Target Object")->AddComponent<Handler>();
    src->myTarget = target;
    src->myPronoun = EPronoun::Nonbinary;
    src->myFlag = true;
    src->myColor = Color(1, 0.5f, 0.25f, 0.75f);
    src->myCount = -42;
    src->myText = "Ünïcode \"quoted\"";
    src->myValue = 0.1f;
    src->myTurn = math::Euler(10, 20, 30);
    src->myVec2 = {1.5f, -2};
    src->myVec3 = {0.12f, 3, -4};
    src->myVec4 = {1, 2, 3, 4};
    src->myRect = {1, 2, 30, 40};
    // Each key is time, value, in tangent and out tangent; the -0.5 is looked for again after
    // reading as the first key's outTangent.
    src->myCurve = Curve({{0, 1, 0.5f, -0.5f}, {2, 3, 0, 0}});
    src->myDecisionHandler = Object::Create("handler")->AddComponent<Handler>();
    src->myDecisionHandler->myWeight = 9;
    src->myInts = {1, -2, 3};
    src->myTexts = {"a", "", "c"};
    // 1e-7 needs an exponent in its text form, so it checks that very small floats come back
    // exactly.
    src->myFloats = {0.25f, 1e-7f};
    src->myVec3s = {{1, 2, 3}, {4, 5, 6}};
    src->myVec2s = {{1, 2}};
    src->myWaypoint = {{7, 8, 9}, 1.25f};
    src->myWaypoints = {{{1, 1, 1}, 1}, {{2, 2, 2}, 2}};
    auto star = std::make_shared<Star>();
    star->sides = 5;
    star->spikes = 2.5f;
    // One element of the base class and one of the derived class, so the list must record a type
    // for each element to rebuild them.
    src->myShapes = {std::make_shared<Shape>(), star};
    Ref<Handler> listed = Object::Create("listed")->AddComponent<Handler>();
    listed->myWeight = 4;
    // Unlike myTarget, handlers in a list are written with their content: the weight of 4 comes
    // back on a new component.
    src->myHandlers = {listed};

    Json js = Json::object();
    JSONLoader::SerializeFieldsToJSON(src.Get(), js);
    EXPECT_EQ(js["Type"], "Everything");
    EXPECT_EQ(js["Name"], "source");
    EXPECT_EQ(js["myTarget"], "Target Object") << "a plain component reference is written by name";
    EXPECT_EQ(js["myPronoun"], "Nonbinary");
    // Widening 0.1f to double first would print 0.10000000149011612, so the check shows that the
    // float's own shortest text is used.
    EXPECT_EQ(js["myValue"].dump(), "0.1") << "floats are written by their shortest text";
    EXPECT_EQ(js["myDecisionHandler"]["myWeight"], 9);
    EXPECT_EQ(js["myShapes"][1]["Type"], "Star");
    EXPECT_FALSE(js["myShapes"][1].contains("Name")) << "records are not engine objects";
    EXPECT_FALSE(js.contains("myHidden"));

    Ref<Everything> back = Make("copy");
    // Goes through dump and parse, so the values are proved to survive as text and not just as a
    // document in memory.
    JSONLoader::SerializeJSONToFields(Json::parse(js.dump()), back.Get());
    EXPECT_FALSE(back->myTarget) << "a reference by name is not read back";
    EXPECT_EQ(back->myPronoun, src->myPronoun);
    EXPECT_EQ(back->myFlag, src->myFlag);
    EXPECT_EQ(back->myColor, src->myColor);
    EXPECT_EQ(back->myCount, src->myCount);
    EXPECT_EQ(back->myText, src->myText);
    EXPECT_EQ(back->myValue, src->myValue);
    // The rotation is compared with a tolerance, while the other values here must match exactly.
    EXPECT_TRUE(Utils::NearlyEquals(back->myTurn, src->myTurn, 0.001f));
    EXPECT_EQ(back->myVec2, src->myVec2);
    EXPECT_EQ(back->myVec3, src->myVec3) << "the JSON form keeps full float precision";
    EXPECT_EQ(back->myVec4, src->myVec4);
    EXPECT_EQ(back->myRect, src->myRect);
    ASSERT_EQ(back->myCurve.Length(), 2u);
    EXPECT_EQ(back->myCurve.Keys()[0].outTangent, -0.5f);
    ASSERT_TRUE(back->myDecisionHandler);
    EXPECT_EQ(back->myDecisionHandler->myWeight, 9);
    // The object made for a deep field is named after the field, not after the source object
    // "handler". A list element, checked below, keeps its written name "listed".
    EXPECT_EQ(back->myDecisionHandler->GetObject().Name(), "myDecisionHandler");
    EXPECT_EQ(back->myInts, src->myInts);
    EXPECT_EQ(back->myTexts, src->myTexts);
    EXPECT_EQ(back->myFloats, src->myFloats);
    EXPECT_EQ(back->myVec3s, src->myVec3s);
    EXPECT_EQ(back->myVec2s, src->myVec2s);
    EXPECT_EQ(back->myWaypoint, src->myWaypoint);
    EXPECT_EQ(back->myWaypoints, src->myWaypoints);
    ASSERT_EQ(back->myShapes.size(), 2u);
    // The list holds Shape pointers, so the cast succeeds only if reading made a real Star.
    auto backStar = std::dynamic_pointer_cast<Star>(back->myShapes[1]);
    ASSERT_TRUE(backStar) << "a polymorphic list keeps each element's class";
    EXPECT_EQ(backStar->sides, 5);
    EXPECT_EQ(backStar->spikes, 2.5f);
    ASSERT_EQ(back->myHandlers.size(), 1u);
    EXPECT_EQ(back->myHandlers[0]->myWeight, 4);
    EXPECT_EQ(back->myHandlers[0]->GetObject().Name(), "listed");
}

// Each case reads one odd value into a fresh component. Flags are judged by their text, whole
// numbers drop their fraction towards zero, and vectors, rotations and rectangles fill in what is
// absent.
TEST_F(JsonTest, LenientCoercions) {
    struct Case {
        const char* json;
        std::function<void(Everything&)> check;
    };
    // Worked examples: -3.9 becomes -3, not -4; 1e12 does not fit an int and stops at 2147483647;
    // "abc" gives 0. A three-number colour gets alpha 0, so it is fully transparent, and a
    // rotation of the wrong form becomes the identity.
    const std::vector<Case> cases = {
        {R"({"myFlag": 0})", [](Everything& e) { EXPECT_TRUE(e.myFlag) << "0 is a non-empty text"; }},
        {R"({"myFlag": "FALSE"})", [](Everything& e) { EXPECT_FALSE(e.myFlag); }},
        {R"({"myFlag": "yes"})", [](Everything& e) { EXPECT_TRUE(e.myFlag); }},
        {R"({"myFlag": ""})", [](Everything& e) { EXPECT_FALSE(e.myFlag); }},
        {R"({"myFlag": null})", [](Everything& e) { EXPECT_FALSE(e.myFlag); }},
        {R"({"myCount": 3.9})", [](Everything& e) { EXPECT_EQ(e.myCount, 3); }},
        {R"({"myCount": -3.9})", [](Everything& e) { EXPECT_EQ(e.myCount, -3); }},
        {R"({"myCount": "12"})", [](Everything& e) { EXPECT_EQ(e.myCount, 12); }},
        {R"({"myCount": "abc"})", [](Everything& e) { EXPECT_EQ(e.myCount, 0); }},
        {R"({"myCount": 1e12})", [](Everything& e) { EXPECT_EQ(e.myCount, 2147483647); }},
        {R"({"myPronoun": "female"})", [](Everything& e) { EXPECT_EQ(e.myPronoun, EPronoun::Female); }},
        {R"({"myPronoun": "2"})", [](Everything& e) { EXPECT_EQ(e.myPronoun, EPronoun::Nonbinary); }},
        {R"({"myColor": [1, 0.5, 0]})", [](Everything& e) { EXPECT_EQ(e.myColor, Color(1, 0.5f, 0, 0)); }},
        {R"({"myText": 5})", [](Everything& e) { EXPECT_EQ(e.myText, "5"); }},
        {R"({"myText": true})", [](Everything& e) { EXPECT_EQ(e.myText, "True"); }},
        {R"({"myText": {"a": 1}})", [](Everything& e) { EXPECT_EQ(e.myText, ""); }},
        {R"({"myVec3": {"x": 1, "z": 3}})", [](Everything& e) { EXPECT_EQ(e.myVec3, Vec3(1, 0, 3)); }},
        {R"({"myVec3": "nonsense"})", [](Everything& e) { EXPECT_EQ(e.myVec3, Vec3(0)); }},
        {R"({"myTurn": 5})", [](Everything& e) { EXPECT_EQ(e.myTurn, Quat(1, 0, 0, 0)); }},
        {R"({"myRect": {"width": 3}})", [](Everything& e) { EXPECT_EQ(e.myRect, (Rect{0, 0, 3, 0})); }},
        {R"({})", [](Everything& e) { EXPECT_EQ(e.myCount, 77) << "missing keys change nothing"; }},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to a failure message, since the cases share the same check lines.
        SCOPED_TRACE(c.json);
        Ref<Everything> e = Make();
        // 77 is a value no case produces, so a count converted to 0 can be told from one that was
        // left alone.
        e->myCount = 77;
        e->myText = "before";
        Read(e, c.json);
        c.check(*e);
    }
    Ref<Everything> e = Make();
    // A null document and a null target are both accepted without an exception; the test passes if
    // these two calls return.
    JSONLoader::SerializeJSONToFields(Json(), e.Get());
    JSONLoader::SerializeJSONToFields(Json::object(), static_cast<Component*>(nullptr));
}

// These inputs throw where the ones above are converted. The difference depends on the field type:
// a vector given as text turns to zeros, but a colour given as a number fails.
TEST_F(JsonTest, WhatCannotBeReadFailsAndKeepsWhatWasRead) {
    // The last two differ in cause: a polymorphic element without a Type cannot be built, and
    // neither can one whose Type is not registered.
    const std::vector<const char*> failures = {
        R"({"myPronoun": "Robot"})",
        R"({"myColor": 5})",
        R"({"myColor": [1, 1, 1, 1, 1]})",
        R"({"myCurve": {}})",
        R"({"myInts": "1, 2"})",
        R"({"myWaypoint": [1]})",
        R"({"myShapes": [5]})",
        R"({"myShapes": [{"sides": 1}]})",
        R"({"myShapes": [{"Type": "NoSuchType"}]})",
    };
    for (const char* text : failures) {
        SCOPED_TRACE(text);
        // A new target for each text, as a failed read can leave the component partly changed.
        Ref<Everything> e = Make();
        EXPECT_ANY_THROW(Read(e, text));
    }
    Ref<Everything> e = Make();
    // The JSON lists myCount first, yet the described order decides: myFlag is set, myColor fails
    // on its fifth number, and myCount is not reached and stays 0. A caller that catches the
    // exception holds a mixture of old and new values.
    EXPECT_ANY_THROW(Read(e, R"({"myCount": 5, "myFlag": true, "myColor": [1, 1, 1, 1, 1]})"));
    EXPECT_TRUE(e->myFlag) << "fields read before the failure keep their values";
    EXPECT_EQ(e->myCount, 0) << "fields are read in field order, and myCount comes after myColor";
    // The colour holds its four ones even though the array of five was refused.
    EXPECT_EQ(e->myColor, Color(1, 1, 1, 1));
}

// The Type in the text chooses the class to create, so it is held to the list's declared element
// type. A derived class such as Star is accepted, while a registered but unrelated one raises
// FormatError.
TEST_F(JsonTest, AListElementTypeMustBeTheElementTypeOrDeriveFromIt) {
    Ref<Everything> e = Make();
    Read(e, R"({"myShapes": [{"Type": "Star", "sides": 3, "spikes": 1}, {"Type": "Shape", "sides": 4}]})");
    ASSERT_EQ(e->myShapes.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Star>(e->myShapes[0]));
    // A downloaded file must not make any known type: neither an unrelated record...
    EXPECT_THROW(Read(e, R"({"myShapes": [{"Type": "Stranger", "sides": 3}]})"), FormatError);
    // ...nor a component, nor a component of the wrong class in a component list.
    EXPECT_THROW(Read(e, R"({"myShapes": [{"Type": "Handler"}]})"), FormatError);
    // Everything is a component, but not a Handler, so being a component is not enough for this
    // list.
    EXPECT_THROW(Read(e, R"({"myHandlers": [{"Type": "Everything", "Name": "x"}]})"), FormatError);
    // The rule holds for lists of plain values too, where the element class is fixed and a Type of
    // another class is still refused.
    EXPECT_THROW(Read(e, R"({"myWaypoints": [{"Type": "Shape"}]})"), FormatError);
    // The one found is e itself. The refused "Everything" element would have made it two, so the
    // type must be checked before a component is left in the scene.
    EXPECT_TRUE(SceneManager::FindObjectsOfType<Everything>().size() == 1) << "no stray component was made";
}

TEST_F(JsonTest, DeepFieldsInheritedFieldsAndEngineNames) {
    Ref<Everything> e = Make();
    Json js = Json::object();
    JSONLoader::SerializeFieldsToJSON(e.Get(), js);
    EXPECT_EQ(js["myDecisionHandler"], Json::object()) << "an empty deep field is written as {}";
    EXPECT_FALSE(js.contains("myTarget"));
    // Reading {} creates a handler with its default weight of 1. Together with the check above, an
    // empty deep field that is written and read back therefore ends up filled, not empty.
    Read(e, R"({"myDecisionHandler": {}})");
    ASSERT_TRUE(e->myDecisionHandler);
    EXPECT_EQ(e->myDecisionHandler->myWeight, 1);

    Ref<Derived> d = Object::Create("derived")->AddComponent<Derived>();
    // One document sets a field of the base and one of the derived class; the caller passes just
    // the component, with no word about which class holds which key.
    JSONLoader::SerializeJSONToFields(Json::parse(R"({"myCount": 2, "myOwn": 3})"), d.Get());
    EXPECT_EQ(d->myCount, 2);
    EXPECT_EQ(d->myOwn, 3);
    Json dj = Json::object();
    JSONLoader::SerializeFieldsToJSON(d.Get(), dj);
    EXPECT_EQ(dj["myOwn"], 3);
    EXPECT_EQ(dj["Type"], "Derived");

    Named asset;
    // Set apart from the field's "display", so the value found under "Name" shows which of the two
    // was written.
    asset.SetName("object name");
    Json nj = Json::object();
    // The cast hands over the asset as a Record. The loader still finds the Name field of the real
    // class, so it goes by the object's runtime type.
    JSONLoader::SerializeFieldsToJSON(static_cast<const Record*>(&asset), nj);
    auto it = nj.begin();
    EXPECT_EQ(it.key(), "Type");
    EXPECT_EQ((++it).key(), "Name") << "the field keeps the place of the object name";
    EXPECT_EQ(nj["Name"], "display");
}

/*
 * Checks three core helpers: events whose listeners change during a dispatch, type descriptions
 * that reach fields without knowing the class, and curves with gradients. The structs below are
 * sample types whose Describe functions list their fields, and the reflection test registers them
 * and then edits a live component through the descriptions alone.
 */
#include "CoreFixture.h"

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace {

enum class EPronounT { Male = 0, Female = 1, Nonbinary = 2 };

struct Point {
    Vec3 position{0};
    float time = 0;
    static void Describe(Type<Point>& t) { t.Streamed("position", &Point::position).Streamed("time", &Point::time); }
};

struct BaseNode : Component {
    int myCount = 3;
    static void Describe(Type<BaseNode>& t) { t.Streamed("myCount", &BaseNode::myCount); }
};

// The fields cover a record list, an enum, a component reference marked Deep and a string. The
// string is added with Field instead of Streamed, so its streamed mark must stay off.
struct Interp : BaseNode {
    std::vector<Point> myPoints;
    EPronounT myPronoun = EPronounT::Male;
    Ref<BaseNode> myOther;
    std::string myName;
    static void Describe(Type<Interp>& t) {
        t.Streamed("myPoints", &Interp::myPoints)
            .Streamed("myPronoun", &Interp::myPronoun)
            .Streamed("myOther", &Interp::myOther, Deep)
            .Field("myName", &Interp::myName);
    }
};

} // namespace

TEST_F(CoreTest, EventsTolerateChangesWhileFiring) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id that
    // is filled in further down.
    int second = 0;
    int first = e.Add([&](int) {
        calls.push_back("first");
        e.Remove(second);                             // removed during dispatch: not called
        e.Add([&](int) { calls.push_back("late"); }); // added: next dispatch
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // The first listener would add another late one on each dispatch, so it goes before the second
    // round.
    e.Remove(first);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
    {
        auto sub = e.Subscribe([&](int) { calls.push_back("scoped"); });
        EXPECT_EQ(e.ListenerCount(), 2u);
    }
    EXPECT_EQ(e.ListenerCount(), 1u);
    // A copied event starts without listeners.
    Event<int> copy = e;
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

TEST_F(CoreTest, ReflectionListsInheritedFieldsInOrderWithMarks) {
    Enums::Register<EPronounT>(
        "EPronoun", {{"Male", EPronounT::Male}, {"Female", EPronounT::Female}, {"Nonbinary", EPronounT::Nonbinary}});
    Types::Register<Point>("SubplotCameraInterpNodeComponent+Point");
    Types::Register<BaseNode>("BaseNode");
    const TypeInfo& t = Types::Register<Interp, BaseNode>("Interp");
    auto fields = t.AllFields();
    // One inherited field and four of its own, with the base's first.
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0]->name, "myCount");
    EXPECT_EQ(fields[1]->kind, FieldKind::RecordList);
    EXPECT_EQ(fields[2]->kind, FieldKind::Enum);
    EXPECT_TRUE(fields[3]->marks.deep);
    EXPECT_EQ(fields[3]->kind, FieldKind::ComponentRef);
    EXPECT_FALSE(fields[4]->marks.streamed);
    EXPECT_TRUE(t.IsA(Types::Of<BaseNode>()));
    EXPECT_EQ(Types::Find("SubplotCameraInterpNodeComponent+Point"), &Types::Of<Point>());

    auto obj = Object::Create("Node");
    Ref<Component> c = Types::Find("Interp")->AddTo(*obj);
    ASSERT_TRUE(c.As<Interp>());
    EXPECT_EQ(c->ToString(), "Node (Interp)");
    void* p = TypeInfo::ObjectPointer(*c);
    *static_cast<int*>(t.FieldAddress(*fields[0], p)) = 7;
    EXPECT_EQ(c.As<Interp>()->myCount, 7);
    void* list = t.FieldAddress(*fields[1], p);
    // The pointer leads into the vector's own storage, so it holds only until the list grows
    // again.
    auto* pt = static_cast<Point*>(fields[1]->listAppendRecord(list, Types::Of<Point>()));
    pt->time = 2;
    EXPECT_EQ(c.As<Interp>()->myPoints.size(), 1u);
    // Names match whatever their case. A number in text form is accepted too, while an unknown
    // name gives an empty result.
    fields[2]->setEnum(t.FieldAddress(*fields[2], p), *fields[2]->enumInfo()->Parse("nonBINARY"));
    EXPECT_EQ(c.As<Interp>()->myPronoun, EPronounT::Nonbinary);
    EXPECT_EQ(Enums::Of<EPronounT>().Parse("2"), 2);
    EXPECT_FALSE(Enums::Of<EPronounT>().Parse("Robot"));
}

TEST_F(CoreTest, CurvesAreHermiteWithClampedEnds) {
    Curve empty;
    EXPECT_EQ(empty.Evaluate(3), 0);
    // The line runs from (0, 0) to (2, 4), so time 1 gives 2, and times outside 0 to 2 hold the
    // nearer end value.
    Curve lin = Curve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(lin.Evaluate(1), 2, 1e-5);
    EXPECT_EQ(lin.Evaluate(-1), 0);
    EXPECT_EQ(lin.Evaluate(9), 4);
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
    // With level tangents at both ends, a Hermite curve is at 3·0.01 − 2·0.001 = 0.028 here, well
    // below the straight line.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    Gradient g = Gradient::TwoColor(Color(0, 0, 0, 1), Color(1, 1, 1, 0));
    EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-5);
    EXPECT_NEAR(g.Evaluate(0.5f).a, 0.5f, 1e-5);
}

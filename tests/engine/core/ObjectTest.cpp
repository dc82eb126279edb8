/*
 * Pins down how objects, components, scenes and templates live and die: when hooks run, when
 * destruction and scene loads take effect, what a clone shares with its source, and what a restart
 * resets. Most tests build a small tree, step the engine with Frames and then read a journal, a
 * counter or a reference. Hooks that follow activation run inside the call, whereas updates,
 * destruction and scene changes wait for a frame, so the place of each Frames call is part of what
 * is tested.
 */
#include "CoreFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Errors.h"

#include <algorithm>

namespace {

// Holds one of each kind of link that cloning treats in its own way: references to an object and
// to a component, a signal bound to a component's method, and an event with plain callbacks.
struct Holder : Component {
    Ref<Object> target;
    Ref<Component> peer;
    Signal<> clicked;
    Event<> runtime;
    int hits = 0;
    void Hit() { ++hits; }
};

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often the hook was entered.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Compares whole entries, so a recorder without a tag is found under \":Update\", colon included.
size_t Count(const std::vector<std::string>& j, const std::string& entry) {
    return size_t(std::count(j.begin(), j.end(), entry));
}

} // namespace

TEST_F(CoreTest, HooksRunInOrderAndIdleComponentsLeaveTheUpdatePass) {
    auto o = Object::Create("A");
    // Added to an active object: created and shown inside the call, before fields are set.
    auto r = o->AddComponent<Recorder>();
    // Awake and OnEnable have already run with no journal set, which is why the list below begins
    // with Start.
    EXPECT_TRUE(r->HasAwoken());
    r->journal = &j;
    r->tag = "r";
    o->AddComponent<Holder>(); // no Update override
    Frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"r:Start", "r:Update", "r:Update"}));
    // Only the recorder's Update is left: both LateUpdates and the holder's Update dropped out.
    EXPECT_EQ(Engine::UpdaterCount(), 1u);
    o->SetActive(false);
    EXPECT_EQ(j.back(), "r:OnDisable");
    Frames(1);
    // Still two: the frame after hiding adds no update.
    EXPECT_EQ(Count(j, "r:Update"), 2u);
}

TEST_F(CoreTest, InactiveObjectsCreateOnFirstActivationWithFieldsWired) {
    auto parent = Object::Create("P");
    parent->SetActive(false);
    // The child is active itself, but its parent is not. Its hooks therefore wait, and the journal
    // can be set before Awake.
    auto child = Object::Create("C", parent);
    auto r = child->AddComponent<Recorder>();
    r->journal = &j;
    r->tag = "c";
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredAndRefsGoEmpty) {
    auto o = Object::Create("A");
    auto child = Object::Create("B", o);
    auto r = child->AddComponent<Recorder>();
    r->journal = &j;
    r->tag = "b";
    Ref<Recorder> keep = r;
    // Destroying the parent takes the child and its recorder along.
    Object::Destroy(o);
    EXPECT_TRUE(keep); // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(keep);
    EXPECT_FALSE(o);
    // Using an empty reference throws instead of reaching freed memory.
    EXPECT_THROW(keep->Note("x"), NullReferenceError);
    // Hidden before destroyed.
    auto dis = std::find(j.begin(), j.end(), "b:OnDisable");
    auto des = std::find(j.begin(), j.end(), "b:OnDestroy");
    // Both entries must exist before their order means anything, since a missing one would be the
    // end iterator.
    ASSERT_NE(dis, j.end());
    ASSERT_NE(des, j.end());
    EXPECT_LT(dis, des);
}

TEST_F(CoreTest, AnErrorInOneHookDoesNotStopTheFrame) {
    auto a = Object::Create("A");
    auto t = a->AddComponent<Thrower>();
    auto r = Object::Create("B")->AddComponent<Recorder>();
    r->journal = &j;
    Frames(3);
    // A component that throws stays in the update pass and is called again on each frame, and the
    // recorder made after it still gets its turn.
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(Count(j, ":Update"), 3u);
}

TEST_F(CoreTest, CloneRemapsInnerRefsKeepsOuterOnesAndCarriesBoundListeners) {
    auto outside = Object::Create("Outside");
    auto root = Object::Create("Root");
    auto kid = Object::Create("Kid", root);
    auto h = root->AddComponent<Holder>();
    auto peer = kid->AddComponent<Holder>();
    h->target = outside;
    h->peer = peer;
    // The signal knows its listener as component and method, so a clone can point it at its own
    // copy of the peer. The callback added below is opaque and is not carried over.
    h->clicked.Bind(peer, &Holder::Hit);
    int runtimeCalls = 0;
    h->runtime.Add([&] { ++runtimeCalls; });

    auto copy = Object::Instantiate(*root);
    auto hc = copy->GetComponent<Holder>();
    ASSERT_TRUE(hc);
    EXPECT_EQ(hc->target, outside);
    auto copiedPeer = copy->Child(0).GetComponent<Holder>();
    EXPECT_EQ(hc->peer, Ref<Component>(copiedPeer));
    EXPECT_NE(hc->peer, Ref<Component>(peer));
    hc->clicked.Invoke();
    EXPECT_EQ(copiedPeer->hits, 1);
    EXPECT_EQ(peer->hits, 0);
    hc->runtime.Invoke();
    EXPECT_EQ(runtimeCalls, 0);
}

TEST_F(CoreTest, CloneOfAWideTreeRemapsEveryInnerRef) {
    // Enough objects and components that the remap table grows and its probes collide.
    constexpr int N = 3000;
    auto outside = Object::Create("Outside");
    auto root = Object::Create("Root");
    std::vector<Ref<Holder>> holders;
    for (int i = 0; i < N; ++i)
        holders.push_back(Object::Create("K" + std::to_string(i), root)->AddComponent<Holder>());
    // The peers form a ring: 0 points to 1, and 2999 back to 0. Some references thus lead to
    // objects later in the tree and some to earlier ones. Odd holders target the outside object,
    // which must stay as it is, and even ones target the object seven places on.
    for (int i = 0; i < N; ++i) {
        holders[i]->peer = holders[(i + 1) % N];
        holders[i]->target = i % 2 ? outside : holders[(i + 7) % N]->ObjectRef();
    }
    auto copy = Object::Instantiate(*root);
    ASSERT_EQ(copy->ChildCount(), size_t(N));
    for (int i = 0; i < N; ++i) {
        auto h = copy->Child(i).GetComponent<Holder>();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->peer, Ref<Component>(copy->Child((i + 1) % N).GetComponent<Holder>())) << i;
        EXPECT_EQ(h->target, i % 2 ? outside : copy->Child((i + 7) % N).SelfRef()) << i;
    }
}

TEST_F(CoreTest, CloneOfInactiveTemplateCreatesOnActivation) {
    auto proto = Object::Create("Proto");
    proto->SetActive(false);
    auto r = proto->AddComponent<Recorder>();
    r->journal = &j;
    r->tag = "p";
    // The copy is inactive like its source and takes over the journal pointer and the tag. The
    // source stays hidden, so the entries below come from the copy.
    auto copy = Object::Instantiate(*proto);
    EXPECT_TRUE(j.empty());
    copy->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(CoreTest, ReparentKeepsWorldPlacement) {
    auto a = Object::Create("A");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({0, 90, 0});
    auto b = Object::Create("B");
    b->SetPosition({5, 0, 0});
    Vec3 before = b->Position();
    b->SetParent(a, true);
    EXPECT_NEAR(glm::distance(b->Position(), before), 0.f, 1e-5f);
    // Moving the parent from (1, 2, 3) to the origin carries the child about 3.7 units, which
    // proves that it is really attached.
    a->SetLocalPosition({0, 0, 0});
    EXPECT_GT(glm::distance(b->Position(), before), 0.5f);
    // Putting an object under its own child would close a loop in the tree, so it is refused.
    EXPECT_THROW(a->SetParent(b), ArgumentError);
}

TEST_F(CoreTest, ScenesReplaceEachOtherButPersistentObjectsSurvive) {
    std::vector<Scene*> announced;
    // Subscribed after the fixture loaded its scene, so that load is not in the list.
    auto sub = SceneManager::SceneLoaded().Subscribe([&](Scene& s) { announced.push_back(&s); });
    SceneManager::Register("Two", [](Scene&) { Object::Create("InTwo"); });
    auto keep = Object::Create("Keep");
    Object::DontDestroyOnLoad(keep);
    auto gone = Object::Create("Gone");
    SceneManager::LoadScene("Two");
    EXPECT_TRUE(gone); // takes effect next frame
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(SceneManager::FindObject("InTwo"));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0]->Name(), "Two");
}

TEST_F(CoreTest, TransformMathMatchesTheConvention) {
    // Euler z, then x, then y.
    Quat q = math::Euler(30, 45, 60);
    // A quaternion product applies its rightmost factor first, so this turns about z, then x, then
    // y.
    Quat expected = math::AngleAxis(45, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(60, {0, 0, 1});
    EXPECT_NEAR(math::Angle(q, expected), 0.f, 1e-3f);
    Vec3 back = math::ToEuler(q);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 60, 1e-3);
    // A zero vector has no direction and comes back as zero, and a zero quaternion becomes the
    // identity, so neither leads to a division by zero.
    EXPECT_EQ(math::Normalize(Vec3(0)), Vec3(0));
    EXPECT_EQ(math::SafeRotation(Quat(0, 0, 0, 0)), Quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(math::Lerp(0.f, 10.f, 2.f), 10.f);
    // The blends' smoothstep: 3x² − 2x³ over x held to 0..1.
    EXPECT_FLOAT_EQ(math::SmoothStep(0, 1, 0.25f), 0.15625f);
    // Held to 1, the formula gives 3 − 2 = 1; with x left at 2 it would give 12 − 16 = −4.
    EXPECT_FLOAT_EQ(math::SmoothStep(0, 1, 2.f), 1.f);
    EXPECT_FLOAT_EQ(math::SmoothStep(0, 1, -1.f), 0.f);
}

namespace {
struct FocusCounter : Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};
} // namespace

TEST_F(CoreTest, TheFirstFocusReportArrivesAlthoughTheEngineStartsFocused) {
    auto counter = Object::Create("Focus")->AddComponent<FocusCounter>();
    ASSERT_TRUE(Engine::IsFocused());
    // This report passes although the flag is already true. The repeat after it is dropped, and
    // from then on only changes arrive.
    Engine::SetFocused(true);
    Engine::SetFocused(true);
    Engine::SetFocused(false);
    Engine::SetFocused(true);
    EXPECT_EQ(counter->seen, (std::vector<bool>{true, false, true}));
}

TEST_F(CoreTest, ARestartLeavesTheEngineAsAStartFindsIt) {
    Object::Create("Kept")->AddComponent<FocusCounter>();
    // Each setting is moved away from its starting value, so a reset that leaves one out shows up
    // in the checks after the restart.
    Engine::SetPlaying(false);
    Engine::SetPaused(true);
    Engine::SetFocused(false);
    Engine::SetDrawEnabled(false);
    Clock::SetTimeScale(0.5f);
    Frames(3);
    Engine::RequestQuit();
    Engine::Quit();
    int restarts = 0;
    // Taken away again after the one restart: the fixture restarts after every test, and the count
    // lives on this test's stack.
    auto listener = Engine::Restarted().Add([&] {
        ++restarts;
        EXPECT_TRUE(SceneManager::FindObjectsOfType<FocusCounter>(true).empty()) << "objects are gone first";
    });
    Engine::Restart();
    Engine::Restarted().Remove(listener);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(Engine::IsPlaying());
    EXPECT_FALSE(Engine::IsPaused());
    EXPECT_TRUE(Engine::IsFocused());
    EXPECT_TRUE(Engine::DrawEnabled());
    EXPECT_FALSE(Engine::IsQuitting());
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_EQ(Clock::Time(), 0);
    EXPECT_EQ(Clock::FrameCount(), 0u);
    EXPECT_EQ(Clock::TimeScale(), 1);
    // A new counter is needed because the restart destroyed the first one. Focus is already true
    // here, so hearing of it shows that the first-report rule was reset as well.
    auto counter = Object::Create("Focus")->AddComponent<FocusCounter>();
    Engine::SetFocused(true);
    EXPECT_EQ(counter->seen, (std::vector<bool>{true})) << "the start's focus report comes again";
}

TEST_F(CoreTest, AnUnregisteredSceneCannotBeLoadedAndCanBeRegisteredAnew) {
    int builds = 0;
    SceneManager::Register("StandIn", [&](Scene&) { ++builds; });
    SceneManager::Unregister("StandIn");
    EXPECT_FALSE(SceneManager::IsRegistered("StandIn"));
    EXPECT_EQ(std::count(SceneManager::RegisteredNames().begin(), SceneManager::RegisteredNames().end(), "StandIn"), 0);
    // Asking for an unknown name is ignored: no builder runs and the current scene stays active.
    SceneManager::LoadScene("StandIn");
    Frames(1);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Empty");
    SceneManager::Register("StandIn", [&](Scene&) { ++builds; });
    SceneManager::LoadScene("StandIn");
    Frames(1);
    EXPECT_EQ(builds, 1);
}

TEST_F(CoreTest, ATemplateRegisteredAgainReplacesItsTreeAndLeavesNoCopyBehind) {
    auto build = [](Object& root) { Object::Create("Leaf", root.SelfRef()); };
    Templates::Register("tests/tree", build);
    Ref<Object> first = Templates::Get("tests/tree");
    ASSERT_TRUE(first);
    Frames(1);
    // Taken after one build and one frame as the baseline. Each round below replaces the tree and
    // runs a frame for deferred destruction, so a root and leaf left behind would raise the count
    // by two per round.
    size_t live = Object::LiveCount();
    for (int i = 0; i < 3; ++i) {
        Templates::Register("tests/tree", build);
        ASSERT_TRUE(Templates::Get("tests/tree"));
        Frames(1);
    }
    EXPECT_FALSE(first);
    EXPECT_EQ(Object::LiveCount(), live);
    // One leaf shows that the builder got a fresh root instead of adding to the old one.
    EXPECT_EQ(Templates::Get("tests/tree")->Children().size(), 1u);
}

TEST_F(CoreTest, SiblingIndexMovesAnObjectAmongItsSiblingsClampedToTheList) {
    struct Case {
        int child, index;
        const char* order;
    };
    // The index is the place in the finished list: moving a to 2 takes it out, leaving bcd, and
    // puts it back as bcad. An index of −5 counts as 0, and 99 as the last place, 3.
    for (Case c : {Case{0, 0, "abcd"}, Case{0, 2, "bcad"}, Case{3, 0, "dabc"}, Case{1, -5, "bacd"}, Case{1, 99, "acdb"},
                   Case{3, 3, "abcd"}, Case{2, 1, "acbd"}}) {
        auto parent = Object::Create("P");
        for (const char* name : {"a", "b", "c", "d"}) Object::Create(name, parent);
        parent->Child(size_t(c.child)).SetSiblingIndex(c.index);
        std::string order;
        for (Object* o : parent->Children()) order += o->Name();
        EXPECT_EQ(order, c.order) << c.child << " to " << c.index;
        // The index read back must agree with the new order, so the child now in front reports 0.
        EXPECT_EQ(parent->Find(std::string(1, c.order[0]))->SiblingIndex(), 0);
    }
}

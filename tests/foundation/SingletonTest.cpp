/*
 * Follows Singleton instances from first request to shutdown, and ends with the change notices of
 * FloatAsset. Instance() either adopts a component already placed in a scene or creates an object
 * named after the registered type. Destruction and quitting close a class, after which Instance()
 * answers null and logs, until Engine::Restart() opens a new run. Each singleton test uses a class
 * of its own, because that state belongs to the class.
 */
#include "FoundationFixture.h"

#include "foundation/core/FloatAsset.h"
#include "foundation/core/Singleton.h"

namespace {

/// Counts its hooks and reads Instance() from its creation hook, as services do.
class Counted : public Singleton<Counted> {
public:
    // The counters are static, so they count over all instances of the class and are not reset
    // between tests.
    static inline int inits = 0;
    static inline int awakes = 0;
    Ref<Counted> seenInAwake;
    void Awake() override {
        ++awakes;
        seenInAwake = Instance();
    }
    void InitSingleton() override { ++inits; }
};

// Counts InitSingleton calls only, to show that an adopted component does not get one.
class Placed : public Singleton<Placed> {
public:
    static inline int inits = 0;
    void InitSingleton() override { ++inits; }
};

struct Outer {
    class Inner : public Singleton<Inner> {};
};

class Doomed : public Singleton<Doomed> {};
class Bystander : public Singleton<Bystander> {};
class Quitter : public Singleton<Quitter> {};

} // namespace

TEST_F(FoundationTest, SingletonIsCreatedOnceNamedAfterItsTypeAndSurvivesSceneChanges) {
    Types::Register<Counted>("Counted");
    Ref<Counted> first = Counted::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetObject().Name(), "Counted (Singleton)");
    EXPECT_EQ(Counted::inits, 1);
    EXPECT_EQ(Counted::awakes, 1);
    EXPECT_EQ(first->seenInAwake, first) << "the creation hook must already find the new instance";
    // Create() on a live instance changes nothing: no second object appears and InitSingleton does
    // not run again.
    first->Create();
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Counted::inits, 1);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Counted>().size(), 1u);

    SceneManager::LoadScene("Empty");
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(Counted::Instance(), first) << "a created instance lives in the persistent scene";
}

TEST_F(FoundationTest, SingletonAdoptsAPlacedComponentWithoutInit) {
    Ref<Object> holder = Object::Create("Placed here");
    Ref<Placed> placed = holder->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    EXPECT_EQ(Placed::inits, 0);
    EXPECT_EQ(placed->GetObject().Name(), "Placed here");
}

TEST_F(FoundationTest, SingletonOfANestedClassIsNamedOuterPlusInner) {
    Types::Register<Outer::Inner>("Outer+Inner");
    EXPECT_EQ(Outer::Inner::Instance()->GetObject().Name(), "Outer+Inner (Singleton)");
}

TEST_F(FoundationTest, DestroyingAnyComponentOfTheClassShutsItDownForGood) {
    Types::Register<Doomed>("Doomed");
    Types::Register<Bystander>("Bystander");
    Ref<Doomed> instance = Doomed::Instance();
    ASSERT_TRUE(instance);
    // A second component that never was the instance.
    Ref<Object> other = Object::Create("other");
    Ref<Doomed> stray = other->AddComponent<Doomed>();
    // The stray was never the instance, but its destruction still closes the whole class.
    Object::Destroy(stray, DestroyMode::Immediate);
    EXPECT_FALSE(Doomed::Instance());
    EXPECT_FALSE(Doomed::Instance());
    // Each of the two refused requests above logs its own line, hence 2.
    EXPECT_EQ(Logged("[Singleton] Instance 'Doomed' already destroyed. Returning null."), 2);
    EXPECT_TRUE(instance) << "the old instance object still exists";
    EXPECT_TRUE(Bystander::Instance()) << "other classes are unaffected";

    // A restarted engine begins a run in which the class is made anew.
    Engine::Restart();
    Ref<Doomed> again = Doomed::Instance();
    ASSERT_TRUE(again);
    EXPECT_NE(again, instance);
    // Still 2: the request after the restart was served without another refusal.
    EXPECT_EQ(Logged("already destroyed"), 2);
}

TEST_F(FoundationTest, SingletonAnswersNoneAfterQuit) {
    Types::Register<Quitter>("Quitter");
    ASSERT_TRUE(Quitter::Instance());
    Engine::Quit();
    EXPECT_FALSE(Quitter::Instance());
    EXPECT_EQ(Logged("Instance 'Quitter' already destroyed"), 1);
    Engine::Restart();
    EXPECT_TRUE(Quitter::Instance()) << "a restart after quitting starts the services again";
}

TEST_F(FoundationTest, FloatAssetNotifiesEveryAssignmentButNotTheQuietOne) {
    FloatAsset asset;
    std::vector<float> heard;
    asset.OnValueChanged.Add([&](float v) { heard.push_back(v); });
    asset.SetValue(0.5f);
    // Assigning the same value again still notifies, so listeners hear 0.5 twice.
    asset.SetValue(0.5f);
    asset.SetValueWithoutNotify(0.7f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(float(asset), 0.7f);
}

#pragma once
// A stage for node components: the scene player's test scene with a catalogue of assets made in
// code (a rig whose one bone "Arm" the clips move along x, an action and an idle clip, a main camera),
// a character subsystem, and a graph of two nodes stepped in each frame's hooks, so that mixers
// pose the rig in the same frame's animation pass.

#include "../StageFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/render/Camera.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"

#include <typeindex>

/// Steps its graph from the frame hooks, as the stage manager does.
class GraphStepper : public Component {
public:
    Ref<Flow::Graph> graph;
    void Update() override {
        if (graph) graph->UpdateGraph();
    }
};

/// Outside play for its lifetime, as the authors' tools run.
struct Authoring {
    Authoring() { Engine::SetPlaying(false); }
    ~Authoring() { Engine::SetPlaying(true); }
};

class StagingTest : public StageTest {
protected:
    static inline std::map<std::string, std::shared_ptr<void>> theStore;

    Ref<Subhuman> mySubhuman;
    Ref<Flow::Graph> myGraph;
    Ref<Flow::Node> myFirst, mySecond;
    Ref<WaitForTimeNodeComponent> myTimer;
    Ref<Object> myCameraObject;

    static Task<std::shared_ptr<void>> FromStore(std::string path, std::type_index) {
        auto it = theStore.find(path);
        co_return it == theStore.end() ? nullptr : it->second;
    }
    /// A clip that holds "Arm" at x over `length` seconds.
    static std::shared_ptr<anim::Clip> ArmClip(std::string name, float x, float length, bool loop) {
        auto clip = std::make_shared<anim::Clip>(std::move(name));
        clip->AddTranslation("Arm", {0, length}, {Vec3(x, 0, 0), Vec3(x, 0, 0)});
        clip->SetLooping(loop);
        return clip;
    }

    static std::shared_ptr<TemplateAsset> Held(const Ref<Object>& root) {
        root->SetActive(false);
        auto held = std::make_shared<TemplateAsset>();
        held->root = root;
        return held;
    }

    /// Puts this catalogue (the entries of "Assets") in place of the fixture's and reads it.
    void UseCatalogue(const std::string& assets) {
        std::ofstream(myRoot / "data" / "AssetList.json") << R"({"Assets": [)" << assets << "]}";
        Run(AssetLoader::MakeValid());
    }

    void SetUp() override {
        StageTest::SetUp();
        Engine::SetPlaying(true); // a story plays unless a test is the authors'
        std::ofstream(myRoot / "data" / "AssetList.json") << R"({"Assets": [
            {"Address": "AdultRig", "AssetPath": "Rig"},
            {"Address": "Wave", "AssetPath": "Wave"}, {"Address": "Idle", "AssetPath": "Idle"},
            {"Address": "PairA", "AssetPath": "PairA"}, {"Address": "PairB", "AssetPath": "PairB"},
            {"Address": "Cup", "AssetPath": "Cup"}]})";
        std::ofstream(myRoot / "data" / "ItemList.json") << R"({"Items": []})";
        auto rig = Object::Create("Rig");
        auto body = Object::Create("Body", rig);
        body->AddComponent<Human>();
        body->AddComponent<anim::Animator>();
        Object::Create("Arm", body);
        for (const char* bone : {"EXT-Distance", "ORG-Hand.L", "ORG-Hand.R"}) Object::Create(bone, body);
        theStore["Rig"] = Held(rig);
        auto cup = Object::Create("Cup");
        Object::Create("Handle", cup)->SetLocalPosition({0.05f, 0, 0});
        theStore["Cup"] = Held(cup);
        // A's clip walks the partner joint out to 0.8 m in front; B's raises its arm.
        auto pairA = std::make_shared<anim::Clip>("PairA");
        pairA->AddTranslation("EXT-Distance", {0, 2}, {Vec3(0, 0, 0.8f), Vec3(0, 0, 0.8f)});
        theStore["PairA"] = pairA;
        theStore["PairB"] = ArmClip("PairB", 1, 2, false);
        theStore["Wave"] = ArmClip("Wave", 1, 3, false);
        theStore["Idle"] = ArmClip("Idle", 0, 1, true);
        AssetLoader::SetResourceSource(&FromStore);
        Run(AssetLoader::MakeValid());

        mySubhuman = Run(Subsystem<Subhuman>::Create());
        for (const char* id : {"Player", "Mira"}) {
            auto config = std::make_shared<HumanConfig>();
            config->Init(id);
            mySubhuman->AddHumanConfig(config);
        }
        Run(mySubhuman->InstantiateHumans());

        myCameraObject = Object::Create("Main Camera");
        myCameraObject->AddComponent<gfx::Camera>()->SetMain();

        auto root = Object::Create("Graph");
        myGraph = root->AddComponent<Flow::Graph>();
        myGraph->myRunOnAwake = false;
        myFirst = MakeNode("Shot", 4);
        myFirst->isStartNode = true;
        myTimer = myFirst->GetObject().GetComponent<WaitForTimeNodeComponent>();
        mySecond = MakeNode("Next", 100);
        myGraph->AddLink(myFirst, 0, mySecond, 0);
    }
    void TearDown() override {
        Subhuman::Destroy();
        AssetLoader::SetResourceSource({});
        AssetLoader::DumpLoadedAssets();
        theStore.clear();
        StageTest::TearDown();
    }

    Ref<Flow::Node> MakeNode(const std::string& name, float seconds) {
        auto object = Object::Create(name, myGraph->ObjectRef());
        auto node = object->AddComponent<Flow::Node>();
        node->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
        node->CreatePort("out", Flow::eConnectionDir::FLOW_OUT);
        myGraph->AddNode(node);
        object->AddComponent<WaitForTimeNodeComponent>()->duration = seconds;
        return node;
    }
    /// Pre-loads every node, starts the graph and steps it from the frame hooks.
    void Start() {
        for (auto& node : myGraph->GetNodes())
            for (auto& c : node->GetObject().GetComponents<Flow::NodeComponent>()) c->OnPreLoad();
        for (int i = 0; i < 10 && AssetLoader::IsLoading(); ++i) Engine::Frame(0);
        myGraph->StartGraph();
        myGraph->GetObject().AddComponent<GraphStepper>()->graph = myGraph;
    }
    /// Frames of dt until about `seconds` have passed.
    static void Play(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-6; t += dt) Engine::Frame(dt);
    }
    Ref<Object> Arm(const std::string& id) const {
        return mySubhuman->GetHuman(id)->GetComponent<anim::Animator>()->FindBone("Arm");
    }
};

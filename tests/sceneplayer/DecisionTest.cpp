// Decisions: the column of options on two screen shapes, conditions, a pick that completes its node
// after the pulse and is logged once, taps that change nothing after it, and the five buttons drawn.
#include "WidgetFixture.h"

#include "character/items/ClothingItem.h"
#include "engine/io/Json.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/localization/LanguagePack.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "menus/Theme.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAnalyticsSinks.h"
#include "sceneplayer/decisions/DecisionOption.h"
#include "sceneplayer/decisions/DecisionPricedOptions.h"
#include "sceneplayer/decisions/SubplotDecisionNodeComponent.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/flow/Graph.h"

namespace {

using Kind = Decisions::DecisionType;
using OptionRecord = DecisionHandler::OptionData;

// Key and value are the condition for offering the option; left empty, there is none. Prices,
// moods and clothing pieces go into the value fields, which the caller fills in.
OptionRecord Option(Kind kind, std::string port, std::string key = "", std::string value = "") {
    OptionRecord r;
    r.type = kind;
    r.portName = std::move(port);
    r.key = std::move(key);
    r.keyValue = std::move(value);
    return r;
}

// Builds a small story around one decision and plays it. Graph makes the template, Run starts a
// copy of it, Step moves engine and graph on together, and Tap presses an option. Tests of loading
// and layout use the template directly; tests of picking need the copy, because only its buttons
// are wired.
class DecisionTest : public WidgetTest {
protected:
    Ref<Object> root;
    Ref<Flow::Graph> graph;
    // These stay on the template even after Run, so tests on the running copy compare node names
    // instead of these handles.
    Ref<Flow::Node> decision, after[2];
    std::vector<std::string> sent; // analytics events as the hosted sink sends them
    Subscription listening;

    void SetUp() override {
        WidgetTest::SetUp();
        ScreenSize(1080, 1920);
        // Events for other sinks or with other names are passed over, so the size of the list is
        // the number of decisions logged by the hosted sink. The subscription is kept in a member
        // to stay alive through the test.
        listening = OnlineAnalyticsSink::Sent().Subscribe([this](std::string kind, std::string name, std::string json) {
            if (kind == "hosted" && name == "decision") sent.push_back(json);
        });
    }

    /// A story graph whose start node is a decision of these options, each linked to a node of its own.
    Ref<SubplotDecisionNodeComponent> Graph(std::vector<OptionRecord> records, std::vector<std::string> labels) {
        // Calling this again points the fixture's handles at the new graph and does not destroy
        // the earlier one.
        root = Object::Create("Subplot");
        graph = root->AddComponent<Flow::Graph>();
        decision = Object::Create("Node7", root)->AddComponent<Flow::Node>();
        decision->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
        decision->isStartNode = true;
        graph->AddNode(decision);
        // As the file reader makes it: the handler on an object of its own, filled from the records.
        auto handlerObject = Object::Create("myDecisionHandler", decision->ObjectRef());
        auto handler = handlerObject->AddComponent<DecisionHandler>();
        // The records must be in place before PreLoad below, which builds the options from them.
        handler->myOptionData = std::move(records);
        auto comp = decision->GetObject().AddComponent<SubplotDecisionNodeComponent>();
        comp->myDecisionHandler = handler;
        // There are two out ports however many records are given. Several records may share a
        // port, and one that names another port, such as option9, finds none.
        for (size_t i = 0; i < 2; ++i) {
            decision->CreatePort("option" + std::to_string(i + 1), Flow::eConnectionDir::FLOW_OUT);
            after[i] = Object::Create("After" + std::to_string(i + 1), root)->AddComponent<Flow::Node>();
            after[i]->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
            after[i]->CreatePort("out", Flow::eConnectionDir::FLOW_OUT);
            graph->AddNode(after[i]);
            // Out ports are counted from 0 apart from the in port, so index 0 is option1 and leads
            // to After1.
            graph->AddLink(decision, int(i), after[i], 0);
        }
        // Done on the template, before Run copies it, so the copy starts with its options already
        // built.
        for (auto& node : graph->GetNodes()) node->PreLoad(*graph);
        // Labels go by place among the options that were built. When a record is left out, the
        // first label belongs to the first option that remains.
        for (size_t i = 0; i < labels.size() && i < handler->myOptions.size(); ++i)
            handler->myOptions[i]->SetText(labels[i]);
        return comp;
    }
    /// The running copy, as the stage makes it: the template hidden, the copy started.
    Ref<SubplotDecisionNodeComponent> Run() {
        // The copy is made from a hidden template, so it is switched on by itself and the template
        // stays out of the way.
        root->SetActive(false);
        auto copy = Object::Instantiate(*root);
        copy->SetActive(true);
        // From here Step and the tests follow the copy's graph. The node is looked up by name
        // inside the copy, since the fixture's own handle is the template's.
        graph = copy->GetComponent<Flow::Graph>();
        graph->StartGraph();
        return copy->FindDeep("Node7")->GetComponent<SubplotDecisionNodeComponent>();
    }
    void Step(int frames) {
        // A frame is 1/30 second, so Step(30) is one second. The engine goes first, so the graph
        // sees what the frame changed.
        for (int i = 0; i < frames; ++i) {
            Engine::Frame(1.0 / 30);
            graph->UpdateGraph();
        }
    }
    static void Tap(const Ref<DecisionHandler>& handler, int index) {
        // The index counts the options still present, not the records. The search includes
        // inactive objects, and a missing button ends only this helper, not the test.
        auto button = handler->GetOption(index)->GetObject().GetComponentInChildren<ui::Button>(true);
        ASSERT_TRUE(button);
        button->Press();
    }
    static Vec2 Position(const Ref<DecisionOption>& option) {
        return option->GetComponent<ui::RectTransform>()->AnchoredPosition();
    }
};

} // namespace

TEST_F(DecisionTest, TheColumnFitsTheScreenAndAFailedConditionDropsItsOptionForGood) {
    // Only the second record has a condition, and route is not yet A, so it is the one to go.
    auto comp = Graph({Option(Kind::NORMAL, "option1"), Option(Kind::NORMAL, "option2", "route", "A"),
                       Option(Kind::MOOD, "option1"), Option(Kind::CLOTHING, "option2")},
                      {});
    auto handler = comp->myDecisionHandler;
    ASSERT_EQ(handler->GetOptionCount(), 4);
    // Loading builds the options but leaves the handler hidden until Show.
    EXPECT_FALSE(handler->GetObject().ActiveSelf());
    handler->Show(true);
    // Conditions are tested when the options are shown, not when they load: four were built and
    // three remain.
    ASSERT_EQ(handler->GetOptionCount(), 3);
    // Three options are 100 high and 135 apart, which leaves gaps of 35.
    const float ys[] = {0, -135, -270};
    for (int i = 0; i < 3; ++i) {
        auto option = handler->GetOption(i);
        Vec2 size = option->myBackgroundImage->Rect().Size();
        EXPECT_NEAR(size.x, 804, 0.5f);
        EXPECT_FLOAT_EQ(size.y, 100);
        EXPECT_FLOAT_EQ(Position(option).y, ys[i]);
    }
    StoryVariables::Set("route", "A");
    handler->Show(true);
    EXPECT_EQ(handler->GetOptionCount(), 3); // dropped options stay dropped

    auto four = Graph({Option(Kind::NORMAL, "option1"), Option(Kind::NORMAL, "option2"),
                       Option(Kind::NORMAL, "option1"), Option(Kind::NORMAL, "option2")},
                      {})
                    ->myDecisionHandler;
    four->Show(true);
    // Four options shrink to a height of 80 at steps of 115, so the gap stays 35: 115 - 80. The
    // column also starts higher, at 80 instead of 0.
    const float ys4[] = {80, -35, -150, -265};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(four->GetOption(i)->myBackgroundImage->Rect().Size().y, 80);
        EXPECT_FLOAT_EQ(Position(four->GetOption(i)).y, ys4[i]);
    }
    // The text id is the node's name and the option's number counted from 1, so index 1 gives
    // Option2.
    EXPECT_EQ(four->GetOption(1)->SubtextID(), "Node7_Option2");
}

TEST_F(DecisionTest, APickCompletesTheNodeAfterItsPulseAndIsLoggedOnce) {
    Graph({Option(Kind::NORMAL, "option1"), Option(Kind::MOOD, "option2")}, {"Stay", "Go"});
    // The template's buttons react to nothing; the running copy's are wired.
    auto templateButton = decision->GetObject().GetComponentInChildren<ui::Button>(true);
    EXPECT_EQ(templateButton->onClick.BoundCount(), 0u);
    auto comp = Run();
    auto handler = comp->myDecisionHandler;
    EXPECT_TRUE(handler->GetObject().ActiveInHierarchy());
    // The mood option costs a charm that the wallet-less test does not have to pay for: the
    // first option is the plain one.
    Tap(handler, 0);
    Tap(handler, 0); // a second tap during the pulse
    Tap(handler, 1); // and one on the other option
    // 17 frames are about 0.57 seconds, with the pulse still running; the 3 more below make about
    // 0.67, and by then the graph has moved on.
    Step(17);
    EXPECT_EQ(graph->CurrentNode()->Name(), "Node7");
    Step(3);
    EXPECT_EQ(graph->CurrentNode()->Name(), "After1");
    EXPECT_FALSE(handler->GetObject().ActiveSelf());
    // Three taps were made, yet only the first may log and choose.
    ASSERT_EQ(sent.size(), 1u);
    // The event lists every option on offer as its kind in brackets and its text, including the
    // one not taken.
    EXPECT_NE(sent[0].find(R"("choices_available":"[NORMAL] Stay, [MOOD] Go")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("choice_selected_text":"Stay")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("content_id":"SR0000BK0000")"), std::string::npos) << sent[0];
}

TEST_F(DecisionTest, SkippingShowsTheOptionsButPicksNone) {
    Graph({Option(Kind::NORMAL, "option1")}, {"Only"});
    auto comp = Run();
    graph->Skip();
    EXPECT_TRUE(comp->myDecisionHandler->GetObject().ActiveSelf());
    // Long enough for a pulse to end, as 20 frames are in the test above, so an option picked by
    // the skip would have moved the graph on.
    Step(30);
    EXPECT_EQ(graph->CurrentNode()->Name(), "Node7");
}

TEST_F(DecisionTest, AMoodCostIsAtLeastOneAndNamesItsStoreSection) {
    OptionRecord mood = Option(Kind::MOOD, "option1");
    mood.value1 = "BRASH";
    // The price is read from text. "0" is raised to 1, and "abc" is no number and gives 1. "2x"
    // also gives 1 and not 2, so the whole text has to be a number.
    for (auto [cost, shown] : {std::pair{"0", 1}, {"abc", 1}, {"3", 3}, {"2x", 1}}) {
        mood.value2 = cost;
        // The cast gives null if the record was built as another kind of option, which the next
        // line catches.
        auto option = Graph({mood}, {})->myDecisionHandler->GetOption(0).As<DecisionMood>();
        ASSERT_TRUE(option);
        EXPECT_EQ(option->myCharmCost, shown) << cost;
        auto price = Utils::FindChild(option->GetObject(), "PriceText")->GetComponent<ui::Text>();
        EXPECT_EQ(price->GetText(), std::to_string(shown));
        // The option holds one child object per mood, named after it, and shows only the one that
        // matches.
        EXPECT_TRUE(Utils::FindChild(option->GetObject(), "BRASH")->ActiveSelf());
        EXPECT_FALSE(Utils::FindChild(option->GetObject(), "BOLD")->ActiveSelf());
    }
    struct Case {
        GameGlobals::MOODS mood;
        eLocalProduct product;
    };
    // Each mood must lead to its own charm, since this product is what the store is opened with
    // when charms run out.
    for (Case c : {Case{GameGlobals::MOODS::ROMANTIC, eLocalProduct::CHARM_ROMANTIC},
                   Case{GameGlobals::MOODS::BOLD, eLocalProduct::CHARM_BOLD},
                   Case{GameGlobals::MOODS::EMPATHETIC, eLocalProduct::CHARM_EMPATHETIC},
                   Case{GameGlobals::MOODS::BRASH, eLocalProduct::CHARM_BRASH}})
        EXPECT_EQ(CharmProductOf(c.mood), c.product);
    mood.value1 = "Calm"; // an unknown mood is a romantic one
    EXPECT_TRUE(Utils::FindChild(Graph({mood}, {})->GetObject(), "ROMANTIC")->ActiveSelf());
}

TEST_F(DecisionTest, TheFiveButtonsDrawnAtTwoSizes) {
    // Both sizes have the same 9 to 16 shape, the second at half the scale.
    for (IVec2 size : {IVec2{1080, 1920}, IVec2{540, 960}}) {
        OptionRecord clothing = Option(Kind::CLOTHING, "option1"), mood = Option(Kind::MOOD, "option2"),
                     style = Option(Kind::STYLERATING, "option2");
        mood.value1 = "ROMANTIC";
        mood.value2 = "2";
        style.value1 = "FORMAL";
        auto comp = Graph({Option(Kind::NORMAL, "option1"), mood, clothing, Option(Kind::CLOSET, "option1"), style},
                          {"Curtsy and slip away", "Take his hand", "Reveal the emerald gown", "Change for the ball",
                           "Make an entrance"});
        auto handler = comp->myDecisionHandler;
        ui::Builder page = Backdrop(comp->myCanvas->ObjectRef());
        handler->Show(true);
        // Index 2 is the clothing record: no record here has a condition, so Show drops none and
        // the order is that of the records. The price is set by hand because the record names no
        // pieces to add up.
        static_cast<DecisionClothing&>(*handler->GetOption(2)).SetGemCost(140);
        Shot({comp->myCanvas}, size, 3, "options_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        // Both are destroyed at once so that nothing from the first size is left in the second
        // picture.
        Object::Destroy(root, DestroyMode::Immediate);
        Object::Destroy(page.ObjectRef(), DestroyMode::Immediate);
    }
}

namespace {

/// A catalogue of three pieces in a data folder of the test's own: top 20, shoes 5, hat 10 gems.
void Catalogue(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    std::ofstream(data / "AssetList.json") << R"({"Assets": []})";
    std::ofstream(data / "ItemList.json") << R"({"Items": [
        {"Type": "TopItem", "Address": "Top01", "ProductId": "Top01", "GemPrice": 20},
        {"Type": "ShoesItem", "Address": "Shoes01", "ProductId": "Shoes01", "GemPrice": 5},
        {"Type": "HatItem", "Address": "Hat01", "ProductId": "Hat01", "GemPrice": 10}]})";
}

/// Stands for the store screen: remembers what it was opened with.
class StoreStandIn : public Menu {
public:
    // Empty until the menu is opened, so has_value tells whether the store was reached at all.
    std::any opened;
    void MenuBegin(const std::any& data, OnClose onClose) override {
        opened = data;
        Menu::MenuBegin(data, std::move(onClose));
    }
};

// Gives a task up to 300 frames, ten seconds of game time. It checks only that the task ended; a
// caller that cares about the outcome reads the wallet or the items afterwards.
template <typename T>
void Finish(Task<T> task) {
    for (int i = 0; i < 300 && !task.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(task.IsDone());
}

} // namespace

TEST_F(DecisionTest, AnOptionWithoutItsPortIsLeftOutWhenTheNodeLoadsAndChargesNothing) {
    auto wallet = UserDataManager::Instance();
    Finish(wallet->AddMoodCharms(GameGlobals::MOODS::BOLD, 5));
    // Read back instead of taken as 5, as the wallet may have held some already.
    const int before = wallet->GetCharmCount(GameGlobals::MOODS::BOLD);
    int errors = 0;
    // In place before Graph, because the missing port is reported while the node loads. The hook
    // refers to the local counter, so it has to be removed before this test returns.
    int hook = Log::AddHook([&](LogLevel level, std::string_view text, std::string_view) {
        if (level == LogLevel::Error && text.find("no out port 'option9' for its MOOD option") != text.npos) ++errors;
    });
    OptionRecord bold = Option(Kind::MOOD, "option9");
    bold.value1 = "BOLD";
    // A price of one charm against at least five held: had the option been kept and charged, the
    // count at the end would differ.
    bold.value2 = "1";
    Graph({bold, Option(Kind::NORMAL, "option2")}, {"There"});
    Log::RemoveHook(hook);
    EXPECT_EQ(errors, 1);
    auto handler = Run()->myDecisionHandler;
    // The copy has just the one option too, so index 0 is now the plain choice that came second.
    ASSERT_EQ(handler->GetOptionCount(), 1);
    // The option left keeps the text of its own record.
    EXPECT_EQ(handler->GetOption(0)->PortName(), "option2");
    EXPECT_EQ(handler->GetOption(0)->SubtextID(), "Node7_Option2");
    Tap(handler, 0);
    Step(20);
    EXPECT_EQ(graph->CurrentNode()->Name(), "After2");
    EXPECT_EQ(wallet->GetCharmCount(GameGlobals::MOODS::BOLD), before);
}

TEST_F(DecisionTest, AnOutfitCostsItsUnownedPiecesAndADoubleTapPaysOnce) {
    // The files must exist and the data folder must point to them before MakeValid loads the
    // catalogue.
    Catalogue(myRoot / "data");
    ASSERT_TRUE(io::Folders::SetData((myRoot / "data").string()));
    Finish(AssetLoader::MakeValid());
    Frames(10); // the items' set-up runs on its own
    auto shoes = AssetLoader::GetItem<ClothingItem>("Shoes01");
    // The player now owns the shoes, so their 5 gems must not count in the outfit's price.
    ASSERT_TRUE(shoes && shoes->Give());
    auto wallet = UserDataManager::Instance();
    // Adds the difference, which brings the balance to exactly 500 whatever it was, so the sums
    // below can be exact.
    Finish(wallet->AddGems(500 - wallet->GetGemCount()));
    ASSERT_EQ(wallet->GetGemCount(), 500);

    OptionRecord outfit = Option(Kind::CLOTHING, "option2");
    // The pieces are named in value1, value3 and value5. The stored key and value are a story
    // variable written only once the outfit is paid for.
    outfit.value1 = "Top01";
    outfit.value3 = "Shoes01";
    outfit.value5 = "Hat01";
    outfit.storedKey = "outfit";
    outfit.storedValue = "red";
    Graph({Option(Kind::NORMAL, "option1"), outfit}, {"Stay", "Dress up"});
    auto handler = Run()->myDecisionHandler;
    auto clothing = handler->GetOption(1).As<DecisionClothing>();
    ASSERT_TRUE(clothing);
    // The 30 is the top at 20 and the hat at 10; the shoes are left out.
    EXPECT_EQ(clothing->CalculateGemCost(), 21);        // trunc(30 x 0.7)
    clothing->SetGemCost(clothing->CalculateGemCost()); // what showing it with the scene's player does
    EXPECT_EQ(Utils::FindChild(clothing->GetObject(), "PriceText")->GetComponent<ui::Text>()->GetText(), "21");
    // The gems go elsewhere during the pulse: the wallet refuses when the node would move on, nothing
    // is bought or written, the store is offered and the player may pick again.
    Tap(handler, 1);
    // The tap came first and was accepted with 500 gems in hand. Leaving 5 afterwards puts the
    // shortage at the moment of payment, where the price of 21 cannot be met.
    Finish(wallet->ConsumeGems(wallet->GetGemCount() - 5));
    Step(30);
    EXPECT_EQ(graph->CurrentNode()->Name(), "Node7");
    EXPECT_EQ(wallet->GetGemCount(), 5);
    EXPECT_FALSE(AssetLoader::GetItem<ClothingItem>("Top01")->IsPurchased());
    EXPECT_EQ(StoryVariables::Get("outfit"), "");
    ASSERT_TRUE(Menu::MenuManager::Instance()->Top());
    EXPECT_EQ(Menu::MenuManager::Instance()->Top()->Id(), "missing_gems");
    // Back to 500, so the second attempt can pay.
    Finish(wallet->AddGems(495));
    Tap(handler, 1);
    Tap(handler, 1);
    Step(30);
    EXPECT_EQ(graph->CurrentNode()->Name(), "After2");
    // 500 - 21 = 479. Had both taps paid, 458 would be left.
    EXPECT_EQ(wallet->GetGemCount(), 479);
    EXPECT_EQ(StoryVariables::Get("outfit"), "red");
    EXPECT_TRUE(AssetLoader::GetItem<ClothingItem>("Top01")->IsPurchased());
    EXPECT_TRUE(AssetLoader::GetItem<ClothingItem>("Hat01")->IsPurchased());
    // With all three pieces owned there is nothing left to add up.
    EXPECT_EQ(clothing->CalculateGemCost(), 0);
}

TEST_F(DecisionTest, TooFewCharmsAsksForTheStoreAndSpendsNothing) {
    auto wallet = UserDataManager::Instance();
    // The wallet gets two charms, and the option below asks for three.
    Finish(wallet->AddMoodCharms(GameGlobals::MOODS::BRASH, 2));
    int before = wallet->GetCharmCount(GameGlobals::MOODS::BRASH);
    OptionRecord mood = Option(Kind::MOOD, "option2");
    mood.value1 = "BRASH";
    mood.value2 = "3";
    Graph({Option(Kind::NORMAL, "option1"), mood}, {"Stay", "Speak up"});
    auto handler = Run()->myDecisionHandler;
    auto store = Object::Create("StoreMenu")->AddComponent<StoreStandIn>();
    Menu::MenuManager::Instance()->RegisterMenu("StoreMenu", store);
    Tap(handler, 1);
    Frames(2);
    auto dialog = Menu::MenuManager::Instance()->Top();
    ASSERT_TRUE(dialog);
    // The id ends with the name of the mood that is short.
    EXPECT_EQ(dialog->Id(), "missing_charms_BRASH");
    auto okay = dialog->GetObject().FindDeep("okay");
    ASSERT_TRUE(okay);
    okay->GetComponent<ui::Button>()->Press();
    ASSERT_TRUE(store->opened.has_value());
    // The cast demands exactly this type and throws for another, so it also checks that the
    // product itself is handed over, not a name or a number.
    EXPECT_EQ(std::any_cast<eLocalProduct>(store->opened), eLocalProduct::CHARM_BRASH);
    Step(30);
    EXPECT_EQ(graph->CurrentNode()->Name(), "Node7"); // not picked: the player may choose again
    EXPECT_EQ(wallet->GetCharmCount(GameGlobals::MOODS::BRASH), before);
    // The refusal must not leave the handler closed to taps: the plain option still works and
    // completes the node.
    Tap(handler, 0);
    Step(20);
    EXPECT_EQ(graph->CurrentNode()->Name(), "After1");
}

TEST_F(DecisionTest, TheFileBuildsTheHandlerItsOptionsAndTheirPorts) {
    root = Object::Create("Subplot");
    graph = root->AddComponent<Flow::Graph>();
    // Built by hand without Graph, because here the JSON has to create the handler and its
    // records.
    decision = Object::Create("Node2", root)->AddComponent<Flow::Node>();
    graph->AddNode(decision);
    auto comp = decision->GetObject().AddComponent<SubplotDecisionNodeComponent>();
    // The first record has every field. The second has only a kind and a port, so fields the file
    // leaves out must be accepted.
    auto json = io::ParseJson(R"({"myDecisionHandler": {"Type": "DecisionHandler", "myOptionData": [
        {"Type": "DecisionHandler+OptionData", "type": "MOOD", "portName": "option1", "value1": "BOLD",
         "value2": "2", "value3": "", "value4": "", "value5": "", "key": "", "keyValue": "", "storedKey": "",
         "storedValue": "", "extra1": ""},
        {"Type": "DecisionHandler+OptionData", "type": "7", "portName": "option2"}]}})");
    ASSERT_TRUE(json);
    // Despite its name, this call reads the JSON into the component's fields. It also creates the
    // handler, on an object named after the field.
    JSONLoader::SerializeJSONToFields(*json, comp.Get());
    ASSERT_TRUE(comp->myDecisionHandler);
    EXPECT_EQ(comp->myDecisionHandler->GetObject().Name(), "myDecisionHandler");
    // The file's out ports come before its components.
    for (const char* port : {"option1", "option2"}) decision->CreatePort(port, Flow::eConnectionDir::FLOW_OUT);
    // Loaded only once the ports exist; an option whose port is missing would be left out.
    decision->PreLoad(*graph);
    auto handler = comp->myDecisionHandler;
    ASSERT_EQ(handler->GetOptionCount(), 2);
    auto mood = handler->GetOption(0).As<DecisionMood>();
    ASSERT_TRUE(mood);
    EXPECT_EQ(mood->myCharmCost, 2);
    EXPECT_EQ(mood->PortName(), "option1");
    EXPECT_TRUE(handler->GetOption(1).As<DecisionNormal>()) << "an unknown kind is a plain choice";
    // The handler sits under the decision's node, so copying the graph copies it as well.
    EXPECT_TRUE(handler->GetObject().IsChildOf(decision->GetObject()));
    // Adding an option also makes its port, numbered after the two already there: option3.
    comp->AddOption(Kind::CLOSET);
    EXPECT_TRUE(decision->GetPort("option3", Flow::eConnectionDir::FLOW_OUT));
    EXPECT_TRUE(handler->GetOption(2).As<DecisionCloset>());
}

namespace {

/// Counts the editor's selection calls that reach it.
class SelectionSpy : public DecisionNormal {
public:
    int selected = 0, deselected = 0;
    void OnSelected() override { ++selected; }
    void OnDeselected() override { ++deselected; }
};

} // namespace

TEST_F(DecisionTest, TheEditorsHooksReachEveryOptionAndWriteTheirValuesBack) {
    auto comp = Graph({Option(Kind::NORMAL, "option1", "route", "A"), Option(Kind::NORMAL, "option2")}, {"Stay", "Go"});
    Ref<DecisionHandler> handler = comp->myDecisionHandler;
    // The condition on the first option is not met, but it counts only when the options are shown,
    // and this test never calls Show.
    ASSERT_EQ(handler->GetOptionCount(), 2);

    // What the option holds goes back into its record; the record keeps its own kind and port.
    Ref<DecisionOption> first = handler->GetOption(0);
    first->myValue = "B";
    first->myStoredKey = "met";
    first->myStoredValue = "yes";
    // Changed to prove the opposite of the other three: a port altered on the option must not
    // reach the record.
    first->myPort = "elsewhere";
    handler->EditorUpdate();
    EXPECT_EQ(handler->myOptionData[0].key, "route");
    EXPECT_EQ(handler->myOptionData[0].keyValue, "B");
    EXPECT_EQ(handler->myOptionData[0].storedKey + "=" + handler->myOptionData[0].storedValue, "met=yes");
    EXPECT_EQ(handler->myOptionData[0].portName, "option1");
    // The second option sits one step of 135 below the first, as in the column of three.
    EXPECT_EQ(Position(handler->GetOption(1)), Vec2(0, -135)) << "laid out again";

    // A copy keeps kind and port but starts with no condition and nothing to store.
    OptionRecord copy = DecisionHandler::CopyOptionData(handler->myOptionData[0]);
    EXPECT_EQ(copy.portName, "option1");
    EXPECT_EQ(copy.type, Kind::NORMAL);
    // The four texts are joined so that one comparison shows that all are empty.
    EXPECT_EQ(copy.key + copy.keyValue + copy.storedKey + copy.storedValue, "");

    handler->RemoveOption(0);
    handler->RemoveAll();
    EXPECT_EQ(handler->GetOptionCount(), 2) << "options stay for the whole scene";

    // Two coordinates are given, and the expected depth is 0.
    handler->SetScreenPosition(5, -60);
    EXPECT_EQ(handler->GetObject().LocalPosition(), Vec3(5, -60, 0));

    auto spy = Object::Create("Option3", handler->ObjectRef())->AddComponent<SelectionSpy>();
    // Put straight into the list with no record of its own, to see whether the handler passes
    // calls on to whatever the list holds.
    handler->myOptions.push_back(spy);
    handler->OnSelected();
    // The repeat is deliberate: each call must be passed on, even when the handler was already
    // selected.
    handler->OnSelected();
    handler->OnDeselected();
    EXPECT_EQ(spy->selected, 2);
    EXPECT_EQ(spy->deselected, 1);
    // Taken out before OnDuplicate, so that only the two options with records are left for it.
    handler->myOptions.pop_back();

    // A copied node's options get empty entries in the scene's texts, under their own ids.
    SceneInfo scene("SR0001", "BK0001", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL);
    auto load = Subtext::Load(scene);
    for (int i = 0; i < 100 && !load.IsDone(); ++i) Frames(1);
    load.Result();
    handler->OnDuplicate();
    Frames(2);
    LanguagePack* pack = Subtext::PackOf(LocalizationManager::GetLanguage());
    ASSERT_TRUE(pack);
    for (const char* id : {"Node7_Option1", "Node7_Option2"}) {
        // The lookup is a task as well, so frames are run until it answers, 100 at most.
        auto has = pack->HasKey(Subtext::PACKAGE_NAME, id);
        for (int i = 0; i < 100 && !has.IsDone(); ++i) Frames(1);
        EXPECT_TRUE(has.Result()) << id;
    }
    // Graph had labelled this option "Go", so an empty text proves that it now reads the new
    // entry.
    EXPECT_EQ(handler->GetOption(1)->GetText(), "") << "the option shows its new, empty entry";
}

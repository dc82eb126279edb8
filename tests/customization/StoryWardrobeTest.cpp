// The story's wardrobe and identity nodes against the real closet, character wizard and appearance
// editor: each node runs in a graph built here, opens its screen through the menu stack, and the
// test presses the screen's own buttons and reads which port the story left by.
#include "CustomizationFixture.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "character/items/ClothingItem.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetTemplates.h"
#include "customization/closet/OutfitCardWidget.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/archives/OutfitArchive.h"
#include "menus/Menu.h"
#include "menus/Widgets.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/wardrobe/SubplotClothingNodeComponents.h"
#include "sceneplayer/wardrobe/SubplotIdentityNodeComponents.h"
#include "sceneplayer/wardrobe/SubplotStyleNodeComponents.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"
#include "storygraph/subplot/SubplotNodes.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

/// Steps its graph from the frame hooks, as the stage manager does.
class Stepper : public Component {
public:
    Ref<Flow::Graph> graph;
    void Update() override {
        if (graph) graph->UpdateGraph();
    }
};

class StoryWardrobeTest : public CustomizationTest {
protected:
    Ref<Flow::Graph> myGraph;
    Ref<Flow::Node> myNode;
    Ref<Human> myPlayer;

    void SetUp() override {
        CustomizationTest::SetUp();
        if (IsSkipped()) return;
        Menu::MenuManager::Instance();
        auto root = Object::Create("Graph");
        myGraph = root->AddComponent<Flow::Graph>();
        myGraph->myRunOnAwake = false;
        Object::Create("Main Camera")->AddComponent<gfx::Camera>()->SetMain();
    }
    /// Runs frames until the task is done; loads finish on workers, so they get wall time as in a game.
    static void RunLoads(Task<> task) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsDone() && std::chrono::steady_clock::now() < until) {
            Engine::Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        task.Result();
    }
    /// The player dressed in the given pieces.
    Ref<Human> Dress(const char* top, const char* bottom, const char* shoes, const char* onePiece = "OnePieceNone") {
        myPlayer = MakePlayer();
        auto outfit = std::make_shared<OutfitArchive>();
        outfit->Init("look", true);
        outfit->SetTop(top);
        outfit->SetBottom(bottom);
        outfit->SetShoes(shoes);
        outfit->SetOnePiece(onePiece);
        RunLoads(myPlayer->ApplyOutfit(outfit));
        return myPlayer;
    }
    /// A screen made from its template and registered with the menu stack under its name.
    template <typename T>
    Ref<T> Screen(const char* name) {
        Ref<Object> object = Templates::Instantiate(name);
        object->SetActive(false);
        Ref<T> menu = object->GetComponent<T>();
        Menu::MenuManager::Instance()->RegisterMenu(name, menu);
        return menu;
    }
    /// A node of that kind holding one T, with a follow-up node behind each of its out ports.
    template <typename Kind, typename T>
    Ref<T> Node() {
        auto object = Object::Create("Node", myGraph->ObjectRef());
        myNode = object->AddComponent<Kind>();
        myGraph->AddNode(myNode);
        myNode->CreatePorts();
        myNode->isStartNode = true;
        Ref<T> component = object->AddComponent<T>();
        component->OnCreate();
        for (size_t i = 0; i < myNode->OutPorts.size(); ++i) {
            auto next = Object::Create(myNode->OutPorts[i]->label, myGraph->ObjectRef())->AddComponent<Flow::Node>();
            next->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
            myGraph->AddNode(next);
            myGraph->AddLink(myNode, int(i), next, 0);
        }
        return component;
    }
    void Start() {
        myGraph->StartGraph();
        myGraph->GetObject().AddComponent<Stepper>()->graph = myGraph;
        Frames(2);
    }
    /// The follow-up node the story went on to, or "" while it stays.
    std::string LeftBy() const {
        Ref<Flow::Node> at = myGraph->CurrentNode();
        return at && at != myNode ? at->GetObject().Name() : "";
    }
    template <typename T>
    static bool Until(const Ref<T>& menu, bool open, int frames = 300) {
        for (int i = 0; i < frames && menu->IsOpen() != open; ++i) Frames(1);
        return menu->IsOpen() == open;
    }
    static void Settle(const Ref<CharacterWizard>& wizard) {
        for (int i = 0; i < 300 && (!wizard->IsSetUp() || wizard->IsApplying()); ++i) Frames(1);
        Frames(12);
    }
};

} // namespace

TEST_F(StoryWardrobeTest, TheStyleRatingPassesAtItsRequirementCelebratesAndFailsAboveIt) {
    // A 3-star formal top and bottom with plain shoes rate 2 in FORMAL.
    Dress("Jacket01Brown", "PencilSkirt01Red", "LowTopSneakers01Black");
    ASSERT_EQ(myPlayer->GetStyleRating(ItemProp::STYLES::FORMAL), 2);
    struct Case {
        const char* style;
        int rating;
        const char* port;
    };
    for (Case c : {Case{"FORMAL", 2, "style_success"}, Case{"FORMAL", 3, "style_fail"},
                   Case{"NOT_A_STYLE", 1, "style_fail"}, Case{"NOT_A_STYLE", 0, "style_success"}}) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.rating));
        for (auto& node : std::vector(myGraph->GetNodes())) myGraph->DeleteNode(node);
        auto style = Node<SubplotStyleNode, SubplotStyleNodeComponent>();
        style->myHumanId = "Player";
        style->myStyle = c.style;
        style->myRating = c.rating;
        Start();
        EXPECT_EQ(LeftBy(), c.port);
        // A success pops the star over the camera's picture; a failure shows nothing.
        auto icons = SceneManager::FindObjectsOfType<FadingIcon>();
        bool success = std::string(c.port) == "style_success";
        EXPECT_EQ(icons.size(), success ? 1u : 0u);
        if (success) {
            EXPECT_EQ(icons.front()->GetObject().Parent(), &gfx::Camera::Main()->GetObject());
            Frames(8);
            Shot("story-style-success");
            Frames(90);
            EXPECT_TRUE(SceneManager::FindObjectsOfType<FadingIcon>().empty()) << "the star stays";
        }
        Object::Destroy(myGraph->GetObject().GetComponent<Stepper>(), DestroyMode::Immediate);
    }
}

TEST_F(StoryWardrobeTest, TheClosetGoesOnByContinueAfterUseAndByCancelInTheOldClothesAfterBack) {
    Dress("Jacket01Brown", "PencilSkirt01Red", "LowTopSneakers01Black");
    myPlayer->GetObject().SetPosition({1, 0, 2});
    Ref<ClosetMenu> closet = Screen<ClosetMenu>("ClosetMenu");
    // Used first: only Back and Use write the closet's result, so a later opening that is closed some
    // other way goes on as the last of them left it ("continue" after that Use).
    enum class Way { Use, Closed, Back };
    for (Way way : {Way::Use, Way::Closed, Way::Back}) {
        const bool use = way == Way::Use;
        SCOPED_TRACE(use ? "use" : way == Way::Back ? "back" : "closed");
        for (auto& node : std::vector(myGraph->GetNodes())) myGraph->DeleteNode(node);
        auto component = Node<SubplotClosetNode, SubplotClosetNodeComponent>();
        component->myStyle = ItemProp::STYLES::FORMAL;
        component->myRating = 3;
        Start();
        ASSERT_TRUE(Until(closet, true));
        for (int i = 0; i < 300 && !closet->Opened(); ++i) Frames(1);
        ASSERT_TRUE(closet->Opened());
        EXPECT_EQ(closet->CurrentOpenData().openFrom, ClosetMenu::eOpenFrom::Game);
        EXPECT_EQ(closet->CurrentOpenData().styleRequirementStyle, ItemProp::STYLES::FORMAL);
        EXPECT_EQ(closet->CurrentOpenData().styleRequirementRating, 3);
        EXPECT_EQ(LeftBy(), "");
        if (use) {
            if (closet->myOutfitCardWidget) closet->myOutfitCardWidget->OnUseOutfitPressed.Invoke();
        } else if (way == Way::Back) {
            Shot("story-closet-formal-3");
            closet->Back().Detach();
        } else {
            closet->Close();
        }
        ASSERT_TRUE(Until(closet, false));
        Frames(3);
        EXPECT_EQ(LeftBy(), way == Way::Back ? "cancel" : "continue");
        if (way == Way::Back) {
            // Back puts the scene's clothes on again and the player where they stood.
            EXPECT_EQ(myPlayer->GetActiveConfigRef()->Top, "Jacket01Brown");
            EXPECT_EQ(myPlayer->GetActiveConfigRef()->Bottom, "PencilSkirt01Red");
            EXPECT_NEAR(glm::distance(myPlayer->GetObject().Position(), Vec3(1, 0, 2)), 0, 1e-3);
        }
        Object::Destroy(myGraph->GetObject().GetComponent<Stepper>(), DestroyMode::Immediate);
    }
}

TEST_F(StoryWardrobeTest, ClothingAttributesCompareTheWornPiecesAndGiftsAreGivenOnce) {
    Dress("Jacket01Brown", "PencilSkirt01Red", "HighHeels01Gold");
    using A = SubplotClothingAttributeNodeComponent;
    using T = A::eClothingType;
    struct Case {
        T type;
        const char* attribute;
        const char* value;
        bool holds;
    };
    // FORMAL top, bottom and shoes, all SOLID; the top is BROWN, the skirt RED, the heels GOLD.
    const Case cases[] = {
        {T::ALL, "STYLES", "FORMAL", true},
        {T::ALL, "COLORS", "RED", false},
        {T::ANY, "COLORS", "GOLD", true},
        {T::ANY, "COLORS", "GREEN", false},
        {T::TOP, "COLORS", "BROWN", true},
        {T::SHOES, "PATTERN", "SOLID", true},
        {T::TOP, "HEEL", "", true}, // a top has no heel: both sides are empty
        {T::BOTTOM, "NOT_AN_ATTRIBUTE", "RED", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        auto check = Object::Create("Check")->AddComponent<A>();
        check->myClothingType = c.type;
        check->myAttribute = c.attribute;
        check->myTargetValue = c.value;
        EXPECT_EQ(check->CheckAttribute(), c.holds);
    }
    EXPECT_EQ(A::GetItemAttribute("Jacket01Check", "COLORS"), "RED"); // the first colour of a check
    EXPECT_EQ(A::GetItemAttributes("ShoesItem"), (std::vector<std::string>{"STYLES", "COLORS", "PATTERN", "HEEL"}));

    // The two numbered ports may be one and the same.
    auto node = Node<Flow::Node, A>();
    myNode->CreatePort("first", Flow::eConnectionDir::FLOW_OUT);
    myNode->CreatePort("second", Flow::eConnectionDir::FLOW_OUT);
    for (const char* name : {"first", "second"}) {
        auto next = Object::Create(name, myGraph->ObjectRef())->AddComponent<Flow::Node>();
        next->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
        myGraph->AddNode(next);
        myGraph->AddLink(myNode, std::string(name) == "first" ? 0 : 1, next, 0);
    }
    node->myClothingType = T::SHOES;
    node->myAttribute = "HEEL";
    node->myTargetValue = "FLAT";
    node->myPortIndex = 0;
    node->myFailPortIndex = 1;
    Start();
    EXPECT_EQ(LeftBy(), "second");

    auto give = Object::Create("Gift")->AddComponent<SubplotGiveClothingNodeComponent>();
    std::shared_ptr<ClothingItem> jacket = AssetLoader::GetItem<ClothingItem>("Jacket01Green");
    ASSERT_TRUE(jacket && !jacket->IsUnlocked());
    int purchased = 0;
    auto counted = jacket->OnPurchased.Subscribe([&] { ++purchased; });
    give->mySelectedTop = "Jacket01Green";
    give->mySelectedShoes = "LowTopSneakers01Black"; // a default piece: nothing to give
    give->GiveItems();
    EXPECT_TRUE(jacket->IsPurchased());
    give->GiveItems();
    EXPECT_EQ(purchased, 1);
}

TEST_F(StoryWardrobeTest, IbsFollowsCustomizeBackAndBeginOutWritingTheBooksOutfitsEachTime) {
    Dress("TShirt01White", "Jeans01Blue", "LowTopSneakers01Black"); // what the scene had put on before
    std::shared_ptr<Book> book =
        Run(BookManager::GetBook(SceneInfo("SR9000", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL)));
    ASSERT_TRUE(book && book->GetPlayerCachedOutfit());
    Ref<CharacterWizard> wizard = Screen<CharacterWizard>("CharacterWizard");
    Ref<CharacterMenu> editor = Screen<CharacterMenu>("CharacterMenu");
    // The saved look the wizard starts from: the record, in the closet's selected outfit (none set: 0).
    auto saved = ArchiveManager::GetArchive<OutfitArchive>("Outfit_0");
    saved->SetTop("Jacket01Navy");
    auto ibs = Node<SubplotIbsNode, SubplotIbsNodeComponent>();
    Start();
    ASSERT_TRUE(Until(wizard, true));
    ASSERT_TRUE(ibs->InitialHumanConfig());
    EXPECT_EQ(ibs->InitialHumanConfig()->Top, "Jacket01Navy");
    ASSERT_TRUE(wizard->GetOpenData());
    EXPECT_TRUE(wizard->GetOpenData()->enableChangingName);
    EXPECT_TRUE(wizard->GetOpenData()->isPlayer);
    Settle(wizard);
    EXPECT_TRUE(wizard->myCustomizeButton->GetObject().ActiveInHierarchy());

    // Closed before the book is known: the choice waits for the book instead of being lost.
    ibs->OnBookReady(nullptr);
    wizard->myCustomizeButton->Press();
    ASSERT_TRUE(Until(wizard, false));
    Frames(3);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_TRUE(std::any_of(myLog.begin(), myLog.end(), [](const auto& line) {
        return line.first == LogLevel::Error &&
               line.second.find("[SubplotIbsNodeComponent] [OnCharacterWizardClosed] book is null") !=
                   std::string::npos;
    }));
    ibs->OnBookReady(book);
    ASSERT_TRUE(Until(editor, true));
    EXPECT_EQ(book->GetPlayerCachedOutfit()->Top(), "Jacket01Navy");
    // An editor closed without a choice (a close from outside the story) reopens the wizard.
    Menu::MenuManager::Instance()->Close(editor);
    ASSERT_TRUE(Until(wizard, true));
    EXPECT_EQ(LeftBy(), "");
    Settle(wizard);

    // Customize, Back in the editor, then Begin: the story leaves by "out".
    wizard->myCustomizeButton->Press();
    ASSERT_TRUE(Until(editor, true));
    for (int i = 0; i < 300 && !editor->HasTakenHuman(); ++i) Frames(1);
    book->GetPlayerCachedOutfit()->SetTop("TShirt01Black");
    editor->myFlowBackButton->Press();
    ASSERT_TRUE(Until(wizard, true));
    Settle(wizard);
    wizard->myBeginButton->Press();
    ASSERT_TRUE(Until(wizard, false));
    Frames(2);
    EXPECT_EQ(LeftBy(), "out");
    EXPECT_EQ(book->GetPlayerCachedOutfit()->Top(), "Jacket01Navy") << "Begin writes the chosen clothes again";
    EXPECT_EQ(book->GetPlayerLastSceneOutfit()->Top(), "Jacket01Navy");
    EXPECT_NE(book->GetPlayerCachedOutfit()->ArchiveId(), "Outfit_0") << "the book keeps its own outfit ids";
    // The hand-over to the next scene keeps the player's active outfit: it is the chosen one now.
    Frames(10);
    ASSERT_TRUE(myPlayer->ActiveOutfit());
    EXPECT_EQ(myPlayer->ActiveOutfit()->Top(), "Jacket01Navy");
}

TEST_F(StoryWardrobeTest, IlsOffersOnlyTheTemplatesThatExistWithoutANameField) {
    MakePlayer(false);
    for (const char* id : {"Lover01", "Premade01", "Premade02"}) {
        auto config = std::make_shared<HumanConfig>();
        config->Init(id);
        config->IsLover = std::string(id) == "Lover01";
        mySubhuman->AddHumanConfig(config);
    }
    Run(mySubhuman->InstantiateHumans());
    Ref<CharacterWizard> wizard = Screen<CharacterWizard>("CharacterWizard");
    auto ils = Node<SubplotIlsNode, SubplotIlsNodeComponent>();
    ils->myTargetLoverId = "Lover01";
    ils->myTemplateIds = {"Premade01", "Nobody", "Premade02"};
    ils->myShuffleTemplates = false;
    Start();
    ASSERT_TRUE(Until(wizard, true));
    ASSERT_TRUE(ils->LoverConfigs());
    ASSERT_EQ(ils->LoverConfigs()->size(), 3u) << "one element per template id";
    EXPECT_FALSE((*ils->LoverConfigs())[1]) << "an unknown template stands empty, in its place";
    EXPECT_EQ((*ils->LoverConfigs())[2]->Id, "Premade02");
    Settle(wizard);
    EXPECT_EQ(wizard->Carousel().size(), 2u);
    EXPECT_FALSE(wizard->myNameInputField->GetObject().ActiveInHierarchy());
    EXPECT_EQ(wizard->myMenuTitleObject->GetComponent<ui::Text>()->GetText(), "CHOOSE THEIR APPEARANCE");
    Shot("story-ils-wizard");
    ils->OnBookReady(std::make_shared<Book>());
    wizard->myBeginButton->Press();
    ASSERT_TRUE(Until(wizard, false));
    Frames(2);
    EXPECT_EQ(LeftBy(), "out");

    // With none of its templates known the wizard is handed only empty elements, and offers its own.
    ils->myTemplateIds = {"Nobody", "None", ""};
    ils->BeginComponent(*myGraph);
    ASSERT_TRUE(Until(wizard, true));
    ASSERT_TRUE(ils->LoverConfigs());
    EXPECT_EQ(ils->LoverConfigs()->size(), 3u);
    for (auto& config : *ils->LoverConfigs()) EXPECT_FALSE(config);
    Settle(wizard);
    EXPECT_GE(wizard->Carousel().size(), 1u) << "the wizard falls back on its own characters";
}

TEST_F(StoryWardrobeTest, BodyTypeBranchesAtOnceAndCopyNameRenames) {
    MakePlayer(false);
    auto lover = std::make_shared<HumanConfig>();
    lover->Init("Lover01");
    lover->Name = "Rafe";
    lover->BodyShape = "MaleBody01";
    mySubhuman->AddHumanConfig(lover);
    Run(mySubhuman->InstantiateHumans());
    Ref<Human> rafe = mySubhuman->GetHuman("Lover01");
    ASSERT_TRUE(rafe);
    rafe->SetBodyShapeGender(EHumanPartGender::Masculine);

    auto body = Node<Flow::Node, SubplotBodyTypeNodeComponent>();
    body->myHumanId = "Lover01";
    ASSERT_TRUE(myNode->GetPort("male", Flow::eConnectionDir::FLOW_OUT));
    Flow::Graph& graph = *myGraph;
    body->BeginComponent(graph);
    ASSERT_TRUE(myNode->GetCompletionPort());
    EXPECT_EQ(myNode->GetCompletionPort()->label, "male");
    body->myHumanId = "Nobody";
    myNode->NodeComplete(Ref<Port>());
    body->BeginComponent(graph);
    EXPECT_FALSE(myNode->GetCompletionPort());

    auto copy = Object::Create("Copy")->AddComponent<SubplotCopyNameNodeComponent>();
    copy->mySrcHumanId = "Lover01";
    copy->myDstHumanId = "Player";
    copy->CopyName();
    EXPECT_EQ(mySubhuman->GetHuman("Player")->GetName(), "Rafe");
}

TEST_F(StoryWardrobeTest, TheLastStyleOrClosetComponentToGoTakesItsOutPortsAlong) {
    Node<SubplotStyleNode, SubplotStyleNodeComponent>();
    Ref<Flow::Node> node = myNode;
    auto another = node->GetObject().AddComponent<SubplotStyleNodeComponent>();
    another->OnDelete(); // the first one still needs them
    EXPECT_TRUE(node->GetPort("style_success", Flow::eConnectionDir::FLOW_OUT));
    Object::Destroy(another, DestroyMode::Immediate);
    myGraph->DeleteNode(node);
    EXPECT_FALSE(node->GetPort("style_success", Flow::eConnectionDir::FLOW_OUT));
    EXPECT_FALSE(node->GetPort("style_fail", Flow::eConnectionDir::FLOW_OUT));
    EXPECT_EQ(node->GetPort("in", Flow::eConnectionDir::FLOW_IN), node->InPorts.front());

    Node<SubplotClosetNode, SubplotClosetNodeComponent>();
    myNode->DeletePort(Flow::eConnectionDir::FLOW_OUT, "cancel"); // one already gone
    myGraph->DeleteNode(myNode);
    EXPECT_TRUE(myNode->OutPorts.empty());
}

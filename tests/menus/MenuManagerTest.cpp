/*
 * Checks the menu stack through small menus that write their lifecycle calls into a journal. A
 * test makes its menus with Make, opens and closes them through the manager, and compares three
 * records: the journal, the menus announced as the new top, and the opened events with their
 * context and previous menu. Comparing whole lists also catches calls that are repeated or out of
 * order. The engine is shut down after each test, so that the next one starts with an empty stack.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/text/Text.h"
#include "menus/Menu.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"

#include <gtest/gtest.h>

namespace {

// A menu that notes each lifecycle call under its own id. The base method runs in every override,
// so the manager's view of open and focused stays true; MenuEnd notes first and hands over to the
// base last.
class Screen : public Menu {
public:
    // Null until Make sets it, and then nothing is noted. It points into the fixture, whose
    // TearDown shuts the engine down before the vector goes away.
    std::vector<std::string>* journal = nullptr;
    void MenuBegin(const std::any& data, OnClose onClose) override {
        Menu::MenuBegin(data, std::move(onClose));
        Note("begin");
    }
    void MenuPushed() override {
        Menu::MenuPushed();
        Note("pushed");
    }
    void MenuPopped() override {
        Menu::MenuPopped();
        Note("popped");
    }
    void MenuEnd() override {
        Note("end");
        Menu::MenuEnd();
    }
    // The manager hands this value to the callback given at opening. It is a std::string because
    // the tests cast it back to exactly that type.
    std::any GetOnCloseObject() override { return std::string("result of ") + Id(); }
    void Note(const std::string& what) {
        if (journal) journal->push_back(Id() + ":" + what);
    }
};
class Library : public Screen {};
class Store : public Screen {};
// Answering true to IsRoot makes the manager keep this menu at the bottom of the stack, whenever
// it is opened.
class Root : public Screen {
public:
    bool IsRoot() const override { return true; }
};

class MenuManagerTest : public ::testing::Test {
protected:
    std::vector<std::string> j;
    std::vector<std::string> announced;
    std::vector<std::string> opened;
    Ref<Menu::MenuManager> manager;
    Subscription a, b;

    static void SetUpTestSuite() {
        RegisterMenusTypes();
        RegisterMenuTemplates();
    }
    void SetUp() override {
        SceneManager::Register("Menus", [](Scene&) {});
        SceneManager::LoadScene("Menus");
        Engine::Frame(1.0 / 30);
        manager = Menu::MenuManager::Instance();
        a = manager->OnOpenMenuChanged.Subscribe([&](Menu& m) { announced.push_back(m.Id()); });
        b = Menu::MenuManager::MenuOpened().Subscribe(
            [&](const std::string& id, const std::string& ctx, const std::string& prev) {
                opened.push_back(id + "/" + ctx + "/" + prev);
            });
    }
    void TearDown() override {
        // Both handlers capture the fixture, so they are unsubscribed before the shutdown can
        // cause further events.
        a.Reset();
        b.Reset();
        Engine::Shutdown();
    }
    template <typename T>
    Ref<T> Make(const std::string& id) {
        auto m = Object::Create(id)->AddComponent<T>();
        m->SetId(id);
        // The id and the journal are set before the menu is opened, so that even its first call is
        // noted under the right name.
        m->journal = &j;
        return m;
    }
};

} // namespace

TEST_F(MenuManagerTest, StackCoversUncoversAndAnnouncesTheTop) {
    auto lib = Make<Library>("Library");
    auto store = Make<Store>("Store");
    manager->Open(lib, eOpenContext::mainmenu);
    manager->Open(lib, eOpenContext::mainmenu); // already on top: nothing
    manager->Open(store, eOpenContext::mainmenu_hud);
    EXPECT_TRUE(lib->IsOpen());
    EXPECT_FALSE(lib->IsFocused());
    EXPECT_EQ(opened, (std::vector<std::string>{"Library/mainmenu/none", "Store/mainmenu_hud/Library"}));
    manager->Close(store);
    manager->Close(lib);
    // The library is pushed when the store covers it, before the store begins, and popped when the
    // store has ended. The store is never covered, so it has neither call.
    EXPECT_EQ(j, (std::vector<std::string>{"Library:begin", "Library:pushed", "Store:begin", "Store:end",
                                           "Library:popped", "Library:end"}));
    // The library is announced a second time when it is uncovered; closing the last menu announces
    // nothing.
    EXPECT_EQ(announced, (std::vector<std::string>{"Library", "Store", "Library"}));
    EXPECT_TRUE(manager->Stack().empty());
}

TEST_F(MenuManagerTest, OnCloseGetsTheResultAndACoveredMenuOpenedAgainMovesToTheTopOnce) {
    auto lib = Make<Library>("Library");
    auto store = Make<Store>("Store");
    std::string result;
    manager->Open(lib, eOpenContext::mainmenu, {}, [&](const std::any& r) { result = std::any_cast<std::string>(r); });
    manager->Open(store, eOpenContext::mainmenu);
    // The library is already in the stack, under the store. It moves up instead of being added
    // again, so the size stays 2 and one Close takes it out entirely.
    manager->Open(lib, eOpenContext::mainmenu);
    ASSERT_EQ(manager->Stack().size(), 2u);
    EXPECT_EQ(manager->Top(), Ref<Menu>(lib));
    manager->Close(lib);
    EXPECT_EQ(manager->Top(), Ref<Menu>(store));
    EXPECT_FALSE(lib->IsOpen());
    // The reopening above passed no callback, so a fresh opening with its own callback precedes
    // the check of the result.
    manager->Open(lib, eOpenContext::mainmenu, {}, [&](const std::any& r) { result = std::any_cast<std::string>(r); });
    manager->Close(lib);
    EXPECT_EQ(result, "result of Library");
}

TEST_F(MenuManagerTest, RegistryByClassNameAndClearDestroysWithoutEnding) {
    auto lib = Make<Library>("Library");
    manager->RegisterMenu("Library", lib);
    auto second = Make<Library>("Other");
    manager->RegisterMenu("Library", second); // the first stays
    EXPECT_EQ(manager->GetMenu("Library"), Ref<Menu>(lib));
    EXPECT_FALSE(manager->GetMenu("Nothing"));
    manager->Open("Library", eOpenContext::game);
    manager->Clear();
    // The menus are destroyed by the end of the next frame. The journal belongs to the fixture, so
    // it can still be read to show that no end was called.
    Engine::Frame(1.0 / 30);
    EXPECT_FALSE(lib);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Library:end"), 0);
    EXPECT_TRUE(manager->Stack().empty());
}

TEST_F(MenuManagerTest, TheLoadingLineIsShownOnTheScreenAndEmptiedWhenItHides) {
    Ref<Object> screen = manager->LoadingScreenObject();
    ASSERT_TRUE(screen);
    auto view = screen->GetComponent<LoadingScreen>();
    ASSERT_TRUE(view && view->myText);
    manager->ShowLoading(true);
    manager->AddLoadingText("Greyfen. The road ends where the moor begins.");
    EXPECT_EQ(view->myText->GetText(), "Greyfen. The road ends where the moor begins.");
    manager->AddLoadingText("A second line replaces the first.");
    EXPECT_EQ(view->myText->GetText(), "A second line replaces the first.");
    manager->HideLoading();
    EXPECT_EQ(view->myText->GetText(), "");
}

TEST_F(MenuManagerTest, ARootOpenedLateGoesUnderTheOpenScreensAndIsNeverLiftedAboveThem) {
    auto root = Make<Root>("Root");
    auto lib = Make<Library>("Library");
    auto store = Make<Store>("Store");
    manager->Open(lib, eOpenContext::mainmenu);
    manager->Open(root, eOpenContext::mainmenu); // late: under the library, which keeps the top
    ASSERT_EQ(manager->Stack().size(), 2u);
    EXPECT_EQ(manager->Stack().front(), Ref<Menu>(root));
    EXPECT_TRUE(root->IsOpen());
    EXPECT_FALSE(root->IsFocused());
    EXPECT_TRUE(lib->IsFocused());
    manager->Open(store, eOpenContext::mainmenu);
    manager->Open(root, eOpenContext::mainmenu); // covered: it stays where it is
    EXPECT_EQ(manager->Top(), Ref<Menu>(store));
    // The previous menu is the one directly below: the root went in at the bottom, so it reports
    // none although the library was open. Opening it again while covered adds no event.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"Library/mainmenu/none", "Root/mainmenu/none", "Store/mainmenu/Library"}));
    // Closing every screen above it leaves the root on top, announced.
    manager->Close(store);
    manager->Close(lib);
    EXPECT_EQ(manager->Top(), Ref<Menu>(root));
    EXPECT_TRUE(root->IsFocused());
    // The root's late opening is missing here because the top did not change; it is announced only
    // once the library closes.
    EXPECT_EQ(announced, (std::vector<std::string>{"Library", "Store", "Library", "Root"}));
}

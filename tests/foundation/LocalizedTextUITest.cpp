/*
 * Drives LocalizedTextUI widgets against a small package written to disk for each test. The
 * fixture loads package UI with the keys Text and Play, and its helper builds a widget, lets it
 * run one frame and adds it to the shared LocalizedObjects list. The first test stays in play
 * mode, where destroying a widget leaves the packages alone. The second turns play mode off, where
 * new keys, renames and destruction change the package's keys.
 */
#include "FoundationFixture.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedTextUI.h"

namespace {

class WidgetTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        LocalizationManager::Clear();
        // The root path and the JSON file must both be in place before LoadPackage, which takes
        // the UI package from there.
        LocalizationManager::SetRootPath(DataPath("Localization"));
        WriteData("Localization/EN/UI/UI.json", R"({"name": "UI", "entries": {"Text": "Default", "Play": "Play"}})");
        LocalizationManager::Init();
        Run(LocalizationManager::LoadPackage("UI"));
        LocalizationManager::LocalizedObjects().clear();
    }
    void TearDown() override {
        // Play mode is global and the authoring test turns it off, so it is restored here even
        // when an assertion ended that test early.
        Engine::SetPlaying(true);
        LocalizationManager::LocalizedObjects().clear();
        FoundationTest::TearDown();
    }
    /// A widget whose settings are wired before its creation hook runs, as a template does.
    Ref<LocalizedTextUI> Widget(const std::string& package, const std::string& key, const std::string& shown = "") {
        Ref<Object> holder = Object::Create("holder");
        holder->SetActive(false);
        Ref<LocalizedTextUI> w = Object::Create("label", holder)->AddComponent<LocalizedTextUI>();
        w->SetPackage(package);
        w->SetKey(key);
        w->SetText(shown);
        holder->SetActive(true);
        Engine::Frame(1.0 / 30);
        LocalizationManager::LocalizedObjects().push_back(w.As<LocalizedObject>());
        return w;
    }
    bool Has(const std::string& key) { return Run(LocalizationManager::HasKey("UI", key)); }
};

} // namespace

TEST_F(WidgetTest, AWidgetShowsItsTextOrNothing) {
    auto plain = Widget("", "", "stored with the scene");
    EXPECT_EQ(plain->GetText(), "Default") << "package UI and key Text by default";
    EXPECT_EQ(plain->LastPackage(), "UI");
    EXPECT_EQ(plain->LastKey(), "Text");
    auto play = Widget("UI", "Play");
    EXPECT_EQ(play->GetText(), "Play");
    auto missing = Widget("UI", "Nowhere", "stored");
    EXPECT_EQ(missing->GetText(), "") << "a missing key shows blank, not the stored text";
    // Play mode ignores this call; the authoring test below makes the same call and does see the
    // text change.
    missing->SetLocalizedText("ignored while playing", 0);
    EXPECT_EQ(missing->GetText(), "");
    Object::Destroy(play->ObjectRef(), DestroyMode::Immediate);
    EXPECT_TRUE(Has("Play")) << "destroying a widget in the game leaves the packages alone";
}

TEST_F(WidgetTest, AuthoringRemovesAKeyOnlyWhenNoOtherWidgetShowsIt) {
    auto a = Widget("UI", "Play");
    auto b = Widget("UI", "Play");
    Engine::SetPlaying(false);
    a->SetNewKey();
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(a->LastKey(), "Text_000");
    EXPECT_TRUE(Has("Text_000"));
    EXPECT_TRUE(Has("Play")) << "b still shows Play";

    auto c = Widget("UI", "Text_000");
    Object::Destroy(a->ObjectRef(), DestroyMode::Immediate);
    EXPECT_TRUE(Has("Text_000")) << "c still shows it";
    Object::Destroy(c->ObjectRef(), DestroyMode::Immediate);
    EXPECT_FALSE(Has("Text_000")) << "the last user takes the key with it";

    // By now b is the only widget on Play, so the rename drops Play and adds Renamed.
    b->SetKey("Renamed");
    b->KeyChanged("Renamed");
    Engine::Frame(1.0 / 30);
    EXPECT_FALSE(Has("Play"));
    EXPECT_TRUE(Has("Renamed"));
    b->SetPackage("Menu");
    b->PackageNameChanged("Menu");
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(Logged("[LocalizedTextUI] [PackageNameChanged] Changing UI to Menu"), 1);
    b->SetLocalizedText("shown in authoring", 0);
    b->UpperCase = true;
    b->SetLocalizedText("upper", 0);
    EXPECT_EQ(b->GetText(), "UPPER");
}

// The wizard and every tab of the appearance editor, placed as the main menu places them, drawn at
// two screen sizes and written to screens/ for looking at.
#include "CustomizationFixture.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/CustomizationNavigation.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/ui/Builder.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Menu.h"
#include "menus/Theme.h"

namespace {

class ScreensTest : public CustomizationTest {};

struct Size {
    int w, h;
};

std::string Tag(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

/// The main menu's frame: its canvas with a library page of loud green, the content area between the
/// HUD and the tab bar that takes the editor, and the canvas over it that takes the full-screen ones.
struct Frame {
    ui::Builder menus = ui::Builder::Canvas("Menus", theme::Look(), 0);
    ui::Builder library = menus.Box(theme::Fill(LIBRARY), "Library").Stretch();
    ui::Builder content = menus.Safe().Node("Content").Stretch(0, theme::NAV_HEIGHT, 0, theme::HUD_HEIGHT);
    ui::Builder overlay = ui::Builder::Canvas("Screens", theme::Look(), 20);
    // Not magenta: that is what a missing texture shows.
    static constexpr Color LIBRARY{0, 1, 0};

    ~Frame() {
        Object::Destroy(menus.ObjectRef());
        Object::Destroy(overlay.ObjectRef());
    }
};

/// Pixels of the library's green on the screen.
int LibraryPixels() {
    auto image = gfx::Graphics::ReadScreen();
    int count = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        count += image.rgba[i] < 15 && image.rgba[i + 1] > 240 && image.rgba[i + 2] < 15;
    return count;
}

/// An object's rectangle in screen pixels, from the bottom left.
Rect Placed(Object& root, std::string_view name) {
    Ref<Object> found = root.Find(std::string(name));
    auto rect = found ? found->GetComponent<ui::RectTransform>() : Ref<ui::RectTransform>();
    return rect ? rect->WorldRect() : Rect{};
}

} // namespace

TEST_F(ScreensTest, TheWizardAndEveryEditorTabAtTwoSizes) {
    // The window keeps its first size: the tablet's pictures come from a second run of this program.
    if (!std::getenv("HV_SCREEN")) {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string again = "HV_SCREEN=768x1024 '" + self + "' --gtest_filter=ScreensTest.* > /dev/null";
        EXPECT_EQ(std::system(again.c_str()), 0);
    }
    {
        auto [w, h] = ScreenSize();
        Size size{w, h};
        Ref<Human> player = MakePlayer();
        ASSERT_TRUE(player);

        Frame frame;
        Ref<Object> wizardObject = Templates::Instantiate("CharacterWizard", frame.overlay.ObjectRef());
        auto wizard = wizardObject->GetComponent<CharacterWizard>();
        ASSERT_TRUE(wizard);
        wizard->MenuBegin(CharacterWizard::OpenData{}, {});
        for (int i = 0; i < 300 && (!wizard->IsSetUp() || wizard->IsApplying()); ++i) Frames(1);
        Frames(15);
        Shot("wizard_" + Tag(size));
        // The wizard covers the page it opens over, spans the screen and keeps its arrows apart.
        EXPECT_EQ(LibraryPixels(), 0);
        Rect card = Placed(*wizardObject, "Card"), title = Placed(*wizardObject, "Title");
        Rect left = Placed(*wizardObject, "Left"), right = Placed(*wizardObject, "Right");
        EXPECT_NEAR(card.x, 0, 1);
        EXPECT_NEAR(card.width, w, 1);
        EXPECT_LE(card.y, 0);
        EXPECT_GT(title.y, h * 0.75f);
        EXPECT_LT(left.Center().x, w * 0.25f);
        EXPECT_GT(right.Center().x, w * 0.75f);
        EXPECT_GT(left.y, card.y + card.height);
        wizard->MenuEnd();
        Frames(2);

        // The editor's tab shows in place of the library; its sheet stands on the tab bar.
        frame.library.Active(false);
        Ref<Object> menuObject = Templates::Instantiate("CharacterMenu", frame.content.ObjectRef());
        auto menu = menuObject->GetComponent<CharacterMenu>();
        menu->MenuBegin(CharacterMenu::OpenData{}, {});
        for (int i = 0; i < 200 && !menu->HasTakenHuman(); ++i) Frames(1);
        Frames(6);
        auto nav = menuObject->GetComponentInChildren<CustomizationNavigation>(true);
        ASSERT_TRUE(nav);
        Rect content = frame.content.Component<ui::RectTransform>()->WorldRect();
        Rect sheet = Placed(*menuObject, "Container");
        EXPECT_NEAR(sheet.y, content.y, 1);
        EXPECT_NEAR(sheet.width, w, 1);
        for (auto& tab : nav->myNavigationElements) {
            nav->SelectCategory(tab->Category(), false);
            Frames(4);
            Shot("editor_" + tab->GetObject().Name() + "_" + Tag(size));
        }
        menu->MenuEnd();
        Frames(2);
        Object::Destroy(menuObject);
        Object::Destroy(wizardObject);
        Object::Destroy(mySubhuman->ObjectRef());
        Frames(2);
    }
}

// The wizard and every tab of the appearance editor, drawn at two screen sizes and written to
// screens/ for looking at.
#include "CustomizationFixture.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/CustomizationNavigation.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "menus/Menu.h"

namespace {

class ScreensTest : public CustomizationTest {};

struct Size {
    int w, h;
};

std::string Tag(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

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

        Ref<Object> wizardObject = Templates::Instantiate("CharacterWizard");
        auto wizard = wizardObject->GetComponent<CharacterWizard>();
        ASSERT_TRUE(wizard);
        wizard->MenuBegin(CharacterWizard::OpenData{}, {});
        for (int i = 0; i < 300 && (!wizard->IsSetUp() || wizard->IsApplying()); ++i) Frames(1);
        Frames(15);
        Shot("wizard_" + Tag(size));
        wizard->MenuEnd();
        Frames(2);

        Ref<Object> menuObject = Templates::Instantiate("CharacterMenu");
        auto menu = menuObject->GetComponent<CharacterMenu>();
        menu->MenuBegin(CharacterMenu::OpenData{}, {});
        for (int i = 0; i < 200 && !menu->HasTakenHuman(); ++i) Frames(1);
        Frames(6);
        auto nav = menuObject->GetComponentInChildren<CustomizationNavigation>(true);
        ASSERT_TRUE(nav);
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

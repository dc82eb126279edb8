// The developer panels' shared looks: each look is a fresh copy of the skin in use, and the layout
// limits size real items in a panel.
#include "shell/screens/developer/Styles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class StylesTest : public ::testing::Test {
protected:
    ImGuiContext* myContext = nullptr;
    void SetUp() override {
        myContext = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        io.DeltaTime = 1.f / 30;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(myContext); }
    /// Draws one frame of a wide panel and answers the size of the item that `draw` made.
    static ImVec2 ItemSize(const std::function<void()>& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(500, 400));
        ImGui::Begin("Panel");
        draw();
        ImVec2 size = ImGui::GetItemRectSize();
        ImGui::End();
        ImGui::Render();
        return size;
    }
};

} // namespace

TEST_F(StylesTest, LooksAreFreshCopiesOfTheSkinInUse) {
    ImGui::GetStyle().Colors[ImGuiCol_Text] = ImVec4(1, 0, 0, 1);
    ImGui::GetStyle().ButtonTextAlign = ImVec2(0, 0);
    PanelStyle bold = Styles::boldText();
    EXPECT_TRUE(bold.bold);
    EXPECT_FALSE(bold.clip) << "bold text overflows instead of clipping";
    EXPECT_EQ(bold.skin.Colors[ImGuiCol_Text].y, 0.f);
    PanelStyle label = Styles::centeredLabel();
    EXPECT_FALSE(label.bold);
    EXPECT_EQ(label.textAlign.x, 0.5f);
    EXPECT_EQ(label.textAlign.y, 0.5f);
    PanelStyle button = Styles::centeredButton();
    EXPECT_EQ(button.skin.ButtonTextAlign.x, 0.5f);
    EXPECT_EQ(button.skin.ButtonTextAlign.y, 0.5f);
    // A change to a look read once is not seen by the next reader, and a change of skin is.
    button.skin.Colors[ImGuiCol_Text] = ImVec4(0, 1, 0, 1);
    ImGui::GetStyle().Colors[ImGuiCol_Text] = ImVec4(0, 0, 1, 1);
    EXPECT_EQ(Styles::centeredButton().skin.Colors[ImGuiCol_Text].z, 1.f);
    EXPECT_EQ(Styles::centeredButton().skin.Colors[ImGuiCol_Text].y, 0.f);
}

TEST_F(StylesTest, TheLayoutLimitsSizeTheItemsOfAPanel) {
    struct Case {
        const char* name;
        const LayoutOptions& options;
        bool button;
        const char* text;
        float width; // 0: only at least minWidth
        float maxHeight;
    };
    const Case cases[] = {
        {"label", Styles::labelOptions(), false, "Chapter", 150, 0},
        {"medLabel", Styles::medLabelOptions(), false, "a label far longer than sixty", 60, 0},
        {"smallLabel", Styles::smallLabelOptions(), false, "SN", 40, 0},
        {"button", Styles::buttonOptions(), true, "Skip", 150, 0},
        {"smallButton", Styles::smallButtonOptions(), true, "x", 18, 18},
        {"twoDigits", Styles::TwoDigitsOptions(), true, "42", 30, 18},
        {"searchField", Styles::searchFieldOptions(), false, "a search far wider than sixty-five", 65, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImVec2 size = ItemSize([&] {
            if (c.button) Styles::Button(c.text, Styles::centeredButton(), c.options);
            else Styles::Label(c.text, Styles::boldText(), c.options);
        });
        EXPECT_FLOAT_EQ(size.x, c.width);
        if (c.maxHeight > 0) EXPECT_LE(size.y, c.maxHeight);
    }
    // A slider expands over its row, never below its minimum; a search field keeps its content's width.
    EXPECT_GT(ItemSize([] { Styles::Label("0.5", Styles::centeredLabel(), Styles::sliderOptions()); }).x, 100.f);
    EXPECT_EQ(Styles::sliderOptions().Size(ImVec2(10, 10), 20).x, 100.f);
    EXPECT_LT(ItemSize([] { Styles::Label("ab", Styles::centeredLabel(), Styles::searchFieldOptions()); }).x, 65.f);
}

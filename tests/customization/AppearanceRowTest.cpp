// Appearance rows over a small catalogue: their order, filters, marks and choices.
#include "customization/appearance/AppearanceRow.h"
#include "character/CharacterTypes.h"
#include "customization/CustomizationTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/FoundationFixture.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/MenusTypes.h"

namespace {

// Each test gets a freshly written item list and a small object tree: a scroll view whose content
// takes the built elements, and one feature and one colour element as templates. Row ties these to
// callbacks that read and write the test's own variables, so a test can change the current value,
// or see what was applied, without a real widget. Addresses and Marked reduce the results to
// strings and bools that compare easily.
class AppearanceRowTest : public FoundationTest {
protected:
    Ref<Object> myHost;
    Ref<ui::ScrollRect> myScroll;
    Ref<HumanFeatureElement> myFeature;
    Ref<ColorElement> mySwatch;

    void SetUp() override {
        FoundationTest::SetUp();
        ui::RegisterUiTypes();
        RegisterMenusTypes();
        RegisterCharacterTypes();
        RegisterCustomizationTypes();
        WriteData("ItemList.json", R"({"Items": [
          {"Type": "NoseItem", "Address": "NoseHeavy", "Labels": ["nose"], "Weight": 2},
          {"Type": "NoseItem", "Address": "NoseA", "Labels": ["nose"], "Weight": 1.0},
          {"Type": "NoseItem", "Address": "NoseB", "Labels": ["nose"], "Weight": 1.0008},
          {"Type": "NoseItem", "Address": "NoseC", "Labels": ["nose"], "Weight": 1.002},
          {"Type": "NoseItem", "Address": "NoseHidden", "Labels": ["nose"], "Weight": 0.5, "Hide": true},
          {"Type": "NoseItem", "Address": "NoseNoChange", "Labels": ["nose"], "Weight": 0.6, "IsNoChange": true},
          {"Type": "ColorItem", "Address": "Late", "Labels": ["blushcolor"], "Weight": 1.0005, "Color": [1, 0, 0, 1]},
          {"Type": "ColorItem", "Address": "Early", "Labels": ["blushcolor"], "Weight": 1.0, "Color": [0, 1, 0, 1]},
          {"Type": "ColorItem", "Address": "Twin", "Labels": ["blushcolor"], "Weight": 3, "Color": [0, 0, 1, 1]},
          {"Type": "ColorItem", "Address": "Twin", "Labels": ["blushcolor"], "Weight": 4, "Color": [0, 0, 1, 1]}]})");
        Run(AssetLoader::MakeValid());
        myHost = Object::Create("Host");
        myHost->AddComponent<ui::RectTransform>();
        Ref<Object> view = Object::Create("View", myHost);
        view->AddComponent<ui::RectTransform>();
        Ref<Object> content = Object::Create("Content", view);
        myScroll = view->AddComponent<ui::ScrollRect>();
        myScroll->SetContent(content->AddComponent<ui::RectTransform>());
        Ref<Object> templates = Object::Create("Templates", myHost);
        // With their parent switched off, the templates are not active in the hierarchy, whatever
        // their own state.
        templates->SetActive(false);
        auto element = [&](const char* name) {
            Ref<Object> o = Object::Create(name, templates);
            o->AddComponent<ui::RectTransform>();
            // The outline must stay the element's first child, because Marked looks it up as child
            // 0. It starts switched off so that a fresh element reads as unmarked.
            Ref<Object> outline = Object::Create("Outline", o);
            outline->SetActive(false);
            return std::pair{o, outline};
        };
        auto [f, fo] = element("Feature");
        myFeature = f->AddComponent<HumanFeatureElement>();
        myFeature->myOutlineObject = fo;
        auto [c, co] = element("Swatch");
        mySwatch = c->AddComponent<ColorElement>();
        mySwatch->myOutlineObject = co;
    }

    // The two pointers are captured as they are, so the string and the vector must outlive the
    // row. Since current is read anew at each call, a test can change the value after Populate and
    // have Remark see it.
    AppearanceRow Row(const char* label, AppearanceRow::Filter filter, AppearanceRow::Order order, bool swatches,
                      std::string* current, std::vector<std::string>* applied) {
        AppearanceRow row;
        row.populate = "PopulateTest";
        row.label = label;
        row.filter = filter;
        row.order = order;
        row.swatches = swatches;
        row.emptyWarning = "didn't find any test items!";
        row.scroll = myScroll;
        row.featureTemplate = myFeature;
        row.colorTemplate = mySwatch;
        row.current = [current] { return *current; };
        row.apply = [applied](const std::string& a) { applied->push_back(a); };
        return row;
    }
    static std::vector<std::string> Addresses(const std::vector<std::shared_ptr<LoadableItem>>& items) {
        std::vector<std::string> out;
        for (auto& i : items) out.push_back(i->Address);
        return out;
    }
    // Reads the outline's own flag, not its state in the hierarchy, so a switched-off parent does
    // not make a marked element look unmarked.
    static bool Marked(const Ref<Object>& element) { return element->Child(0).ActiveSelf(); }
};

} // namespace

TEST_F(AppearanceRowTest, FeaturesSortWithATolerantWeightAndColoursByExactWeight) {
    using F = AppearanceRow::Filter;
    using O = AppearanceRow::Order;
    auto features = Addresses(AppearanceRow::Items("nose", F::Hidden, O::Feature));
    // Six noses less NoseHidden leave five. This is an assertion because the lines below index up
    // to 4.
    ASSERT_EQ(features.size(), 5u);
    // 1.0 and 1.0008 are equal within 0.001, in either order; 1.002 and 2 come after them.
    EXPECT_TRUE((features[1] == "NoseA" && features[2] == "NoseB") ||
                (features[1] == "NoseB" && features[2] == "NoseA"));
    // The Hidden filter lets a no-change item through, and its weight of 0.6 puts it ahead of the
    // noses around 1.0.
    EXPECT_EQ(features[0], "NoseNoChange");
    EXPECT_EQ(features[3], "NoseC");
    EXPECT_EQ(features[4], "NoseHeavy");
    // Exact weights give 1.0, 1.0005, 3 and 4. Items with the same address are not merged, so Twin
    // appears twice.
    auto colours = Addresses(AppearanceRow::Items("blushcolor", F::None, O::Colour));
    EXPECT_EQ(colours, (std::vector<std::string>{"Early", "Late", "Twin", "Twin"}));

    struct Case {
        F filter;
        size_t count;
    };
    // Of the six noses, Hidden drops one and HiddenOrNoChange drops NoseNoChange as well, leaving
    // four.
    for (Case c : {Case{F::None, 6}, Case{F::Hidden, 5}, Case{F::HiddenOrNoChange, 4}})
        EXPECT_EQ(AppearanceRow::Items("nose", c.filter, O::Feature).size(), c.count) << int(c.filter);
}

TEST_F(AppearanceRowTest, EveryMatchIsMarkedTheLastIsRememberedAndAChoiceMovesTheMark) {
    std::string current = "Twin";
    std::vector<std::string> applied;
    // Colour order fixes the indexes used below: Early is 0, Late is 1 and the twins are 2 and 3.
    AppearanceRow row = Row("blushcolor", AppearanceRow::Filter::HiddenOrNoChange, AppearanceRow::Order::Colour, true,
                            &current, &applied);
    row.Populate(*myScroll, "TestWidget", EHumanPartGender::Feminine);
    ASSERT_EQ(row.elements.size(), 4u);
    EXPECT_FALSE(Marked(row.elements[0]));
    EXPECT_TRUE(Marked(row.elements[2]));
    EXPECT_TRUE(Marked(row.elements[3]));
    // Both twins match the current value, and the later one, at index 3, ends up as the remembered
    // element.
    EXPECT_EQ(row.selected->ObjectRef(), row.elements[3]);

    // The click goes through the element itself, so this also covers the link from a built element
    // back to the row's apply callback.
    row.elements[0]->GetComponent<ColorElement>()->OnButtonClicked();
    EXPECT_EQ(applied, std::vector<std::string>{"Early"});
    EXPECT_TRUE(Marked(row.elements[0]));
    EXPECT_FALSE(Marked(row.elements[3]));
    // The other twin stays marked: only the remembered element is unmarked by a choice.
    EXPECT_TRUE(Marked(row.elements[2]));
    // Choosing the selected element again applies again.
    row.elements[0]->GetComponent<ColorElement>()->OnButtonClicked();
    EXPECT_EQ(applied.size(), 2u);

    // Marks follow a changed value without a rebuild.
    current = "Late";
    // The callback now answers "Late", so the mark has to leave index 0 for index 1 while the
    // elements stay the same objects.
    row.Remark();
    EXPECT_TRUE(Marked(row.elements[1]));
    EXPECT_FALSE(Marked(row.elements[0]));
    row.Clear();
    EXPECT_TRUE(row.elements.empty());
    EXPECT_FALSE(row.selected);
}

TEST_F(AppearanceRowTest, AnEmptyLabelWarnsAndLeavesAnEmptyRow) {
    std::string current;
    std::vector<std::string> applied;
    AppearanceRow row =
        Row("nothing", AppearanceRow::Filter::None, AppearanceRow::Order::Feature, false, &current, &applied);
    // No item in the list carries this label. The expected warning joins the widget name passed
    // here with the row's own populate name and warning text.
    row.Populate(*myScroll, "TestWidget", EHumanPartGender::Feminine);
    EXPECT_TRUE(row.elements.empty());
    EXPECT_EQ(Logged("[TestWidget] [PopulateTest] didn't find any test items!"), 1);
}

TEST_F(AppearanceRowTest, ALongRowShowsAllItsElementsOrWholeOnesAndHalfOfOneNeverASliver) {
    // The editor's rows: 148-unit tiles 16 apart, 8 of padding, in a view 1008 wide (the phone's).
    auto view = myScroll->GetObject().GetComponent<ui::RectTransform>();
    // With both anchors at one point, the size delta is the view's whole size, so the width is
    // 1008 whatever the parent measures.
    view->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->SetSizeDelta({1008, 160});
    auto row = myScroll->Content()->GetObject().AddComponent<ui::HorizontalLayoutGroup>();
    row->SetSpacing(16);
    row->SetPadding(ui::Padding{8, 8, 6, 6});
    auto fill = [&](int count) {
        // The loop runs over a copy of the child list, because destroying a child changes the list
        // itself. The destruction is immediate so that no old tile is still in the row when
        // FitToView measures it.
        for (Object* child : std::vector<Object*>(myScroll->Content()->GetObject().Children()))
            Object::Destroy(child->SelfRef(), DestroyMode::Immediate);
        std::vector<Ref<ui::LayoutElement>> tiles;
        for (int i = 0; i < count; ++i) {
            Ref<Object> tile = Object::Create("Tile", myScroll->Content()->ObjectRef());
            tile->AddComponent<ui::RectTransform>();
            tiles.push_back(tile->AddComponent<ui::LayoutElement>());
            // At 148 units, five tiles take 8 + 740 + 64 + 8 = 820 and fit the view, while seven
            // take 1148 and do not.
            tiles.back()->SetPreferredWidth(148);
        }
        AppearanceRow::FitToView(*myScroll);
        return tiles;
    };
    for (int count : {7, 8, 12}) {
        auto tiles = fill(count);
        float w = tiles.front()->PreferredSize(0);
        EXPECT_LT(w, 148) << count;
        // Seven or eight (the skin tones) narrow until all of them show; twelve keep the scroll.
        const bool all = count <= 8;
        EXPECT_GE(w, 148 * (1 - (all ? AppearanceRow::MAX_NARROWING_TO_SHOW_ALL : AppearanceRow::MAX_NARROWING)))
            << count;
        // For seven tiles this holds up to a width of 128, since 16 + 896 + 96 = 1008, and for
        // eight up to 110. The extra 0.01 absorbs float rounding.
        if (all) EXPECT_LE(8 + count * w + (count - 1) * 16 + 8, 1008.01f) << count;
        // Every tile that the view cuts, at the row's start and at its end, shows at least a third.
        float content = 8 + count * w + (count - 1) * 16 + 8;
        // The two offsets are the ends of the scroll range: nothing scrolled, and the content's
        // right edge on the view's right edge.
        for (float scrolled : {0.f, content - 1008}) {
            for (int i = 0; i < count; ++i) {
                float left = 8 + i * (w + 16) - scrolled, right = left + w;
                // This is the overlap of the tile with the view from 0 to 1008. It is zero or
                // negative for a tile wholly outside and w for a whole one, so the condition below
                // picks just the cut tiles.
                float shown = std::min(right, 1008.f) - std::max(left, 0.f);
                if (shown > 0 && shown < w) EXPECT_GE(shown, w / 3) << count << " tiles, tile " << i;
            }
        }
    }
    // A row that shows whole keeps its tiles as they are.
    EXPECT_EQ(fill(5).front()->PreferredSize(0), 148);
}

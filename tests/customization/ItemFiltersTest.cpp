/*
 * Checks how the closet's filter settings, the grid's filtering and its sorting behave, using
 * clothing items built in memory. The fixture hands one shared FilterSettings to the grid, so a
 * filter set by a test through mySettings is what FilterItems then applies. Sorting is called as a
 * static function and needs no grid. Items are compared by address, in order, which makes both the
 * selection and the sequence part of each expectation.
 */
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

/// Catalogue items made in memory: DefaultItem stands for owned.
std::shared_ptr<ClothingItem> Piece(std::string address, std::string label, bool owned = false, float weight = 1) {
    // The label is lowered before it is stored, so "Top" is kept as "top". The cast to unsigned
    // char is needed because tolower is undefined for negative char values.
    auto item = std::make_shared<ClothingItem>();
    item->Address = std::move(address);
    for (auto& ch : label) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    item->Labels = {std::move(label)};
    item->DefaultItem = owned;
    item->Weight = weight;
    return item;
}

// Keeps the order of the list, so comparing two results also compares the order of their items.
std::vector<std::string> Addresses(const EquippableItemWidget::ItemList& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i->Address);
    return out;
}

class ItemFiltersTest : public FoundationTest {
protected:
    // Held by shared pointer because the grid keeps the same object; a copy would not see the
    // filters that a test sets later.
    std::shared_ptr<FilterSettings> mySettings = std::make_shared<FilterSettings>();
    Ref<EquippableItemWidget> myGrid;
    void SetUp() override {
        FoundationTest::SetUp();
        myGrid = Object::Create("Grid")->AddComponent<EquippableItemWidget>();
        myGrid->myFilterSettings = mySettings;
    }
};

} // namespace

TEST_F(ItemFiltersTest, SettingsAnnounceAChangeOncePerClosingAndRefuseAnyAndDuplicates) {
    EXPECT_EQ(mySettings->Style(), "ANY");
    EXPECT_EQ(mySettings->Rating(), -1);
    int heard = 0;
    // The id is kept so that the listener can be removed before the last Invoke().
    int id = mySettings->AddListener([&] { ++heard; });
    mySettings->Invoke();
    EXPECT_EQ(heard, 0); // nothing changed
    mySettings->SetStyle("FORMAL");
    mySettings->SetStyle("ANY"); // back to the same values: still a change
    mySettings->Invoke();
    // The first Invoke() took up the pending change, so this one finds nothing to announce and the
    // count stays at 1.
    mySettings->Invoke();
    EXPECT_EQ(heard, 1);

    // Adding RED and invoking raises the count to 2 and leaves the settings clean. The three
    // refused additions that follow can then be judged by Dirty() staying false.
    mySettings->AddColorFilter("RED");
    mySettings->Invoke();
    mySettings->AddColorFilter("ANY");
    mySettings->AddColorFilter("RED");
    mySettings->AddPatternFilter("ANY");
    EXPECT_FALSE(mySettings->Dirty());
    EXPECT_EQ(mySettings->ColorFilters(), std::vector<std::string>{"RED"});
    EXPECT_EQ(
        Logged("[FilterSettings] [AddColorFilter] Cannot add ANY to filter list, use ResetColorFilter() instead!"), 1);
    EXPECT_EQ(Logged("[FilterSettings] [AddColorFilter] RED was already added!"), 1);
    EXPECT_EQ(Logged("[FilterSettings] [AddPatternFilter] Cannot add ANY to filter list, use ResetPatternFilter()"), 1);

    mySettings->ResetFilters();
    // Removed before the reset is announced, which is why the count is still 2 at the end.
    mySettings->RemoveListener(id);
    mySettings->Invoke(); // no listener: quiet, and clean afterwards
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(mySettings->Dirty());
    EXPECT_TRUE(mySettings->ColorFilters().empty());
}

// Each item is made to be kept or dropped by one particular rule, and the same list is run through
// every case of the table.
TEST_F(ItemFiltersTest, TheFixedRulesAndTheFiltersDropItems) {
    auto formalRed = Piece("Blazer01Red", "Top", true);
    formalRed->Style = ItemProp::STYLES::FORMAL;
    // The first colour is blue in spite of the item's name, and red is only the second. The RED
    // case therefore passes only if the filter looks at both colours.
    formalRed->Color = ItemProp::COLORS::BLUE;
    formalRed->Color2 = ItemProp::COLORS::RED;
    formalRed->Pattern = ItemProp::PATTERN::SOLID;
    auto lounge = Piece("Hoodie01Grey", "Top");
    lounge->Style = ItemProp::STYLES::LOUNGE;
    lounge->Color = ItemProp::COLORS::GREY;
    // This and the next item differ in ownership only: hiding drops the locked one and keeps the
    // owned one.
    auto hiddenLocked = Piece("Secret01", "Top");
    hiddenLocked->Hide = true;
    auto hiddenOwned = Piece("Secret02", "Top", true);
    hiddenOwned->Hide = true;
    auto bookOnly = Piece("Gown01", "Top");
    bookOnly->ExclusiveToBooks = true;
    // Both none items are owned, yet the top's is dropped and the hat's is kept, so the label
    // decides whether "none" may be offered.
    auto topNone = Piece("TopNone", "Top", true);
    topNone->IsNone = true;
    auto hatNone = Piece("HatNone", "Hat", true);
    hatNone->IsNone = true;
    auto hatNoChange = Piece("HatNoChange", "Hat", true);
    hatNoChange->IsNoChange = true;
    EquippableItemWidget::ItemList all{formalRed, lounge,  hiddenLocked, hiddenOwned,
                                       bookOnly,  topNone, hatNone,      hatNoChange};

    struct Case {
        const char* name;
        std::function<void(FilterSettings&)> set;
        bool ownedOnly;
        std::vector<std::string> kept;
    } cases[] = {
        {"fixed rules only", [](FilterSettings&) {}, false, {"Blazer01Red", "Hoodie01Grey", "Secret02", "HatNone"}},
        {"owned only", [](FilterSettings&) {}, true, {"Blazer01Red", "Secret02", "HatNone"}},
        {"style", [](FilterSettings& f) { f.SetStyle("LOUNGE"); }, false, {"Hoodie01Grey"}},
        {"second colour counts", [](FilterSettings& f) { f.AddColorFilter("RED"); }, false, {"Blazer01Red"}},
        {"pattern", [](FilterSettings& f) { f.AddPatternFilter("SOLID"); }, false, {"Blazer01Red"}},
        // A rating filter shows owned items only, none items included in the test of the rating.
        {"rating", [](FilterSettings& f) { f.SetRating(1); }, false, {"Blazer01Red", "Secret02", "HatNone"}},
    };
    for (auto& c : cases) {
        // The cases share one settings object, so a filter left over from the previous row would
        // narrow this one as well.
        mySettings->ResetFilters();
        c.set(*mySettings);
        EXPECT_EQ(Addresses(myGrid->FilterItems(all, c.ownedOnly)), c.kept) << c.name;
    }
}

TEST_F(ItemFiltersTest, OwnedItemsComeFirstThenWeightWithinATolerance) {
    // Z is the heaviest but owned, so it leads. D at 0.5 is next. A and B differ by 0.0005, which
    // is within the tolerance, and A is expected first although B was added earlier. C is 0.01
    // above A and comes last.
    EquippableItemWidget::ItemList items{
        Piece("B", "Top", false, 1.0005f), Piece("A", "Top", false, 1.0f), Piece("C", "Top", false, 1.01f),
        Piece("Z", "Top", true, 9.0f),     Piece("D", "Top", false, 0.5f),
    };
    EquippableItemWidget::SortItems(items);
    EXPECT_EQ(Addresses(items), (std::vector<std::string>{"Z", "D", "A", "B", "C"}));

    // The tolerance chains (1.0 ~ 1.0008 ~ 1.0016 but 1.0 < 1.0016): no order exists, and the sort
    // must still end, keep every item and put the owned one first.
    EquippableItemWidget::ItemList chain;
    // Addresses run down from P199 to P0 and the weights cycle through seven values from 1.0 to
    // 1.0048. The owned item is number 150, hence P49, with weight 1.0024 (150 % 7 = 3). It is not
    // the lightest, so only ownership can bring it to the front.
    for (int i = 0; i < 200; ++i)
        chain.push_back(Piece("P" + std::to_string(199 - i), "Top", i == 150, 1.0f + 0.0008f * float(i % 7)));
    EquippableItemWidget::SortItems(chain);
    // Asserted and not merely expected, because front() on an empty list would be undefined.
    ASSERT_EQ(chain.size(), 200u);
    EXPECT_EQ(chain.front()->Address, "P49");
}

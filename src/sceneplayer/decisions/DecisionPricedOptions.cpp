/*
 * Adds the option kinds that show a price or a rating: outfits paid in gems, mood choices paid in
 * charms, and a choice that shows the player's style rating as stars. A priced pick goes through
 * two steps: ConfirmOption compares the wallet's balance with the displayed cost and either starts
 * the pulse or shows a dialog that leads to the store, and Pay later does the charging and answers
 * whether it succeeded. The cost that ConfirmOption tests and Pay charges is the same member that
 * the price text was last set from.
 */
#include "sceneplayer/decisions/DecisionPricedOptions.h"

#include "character/human/Human.h"
#include "character/items/ClothingItem.h"
#include "engine/audio/Clip.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/text/Text.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/core/GameStatus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "menus/AudioManager.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "menus/StarWidget.h"
#include "online/economy/UserDataManager.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/components/StoryVariables.h"

#include <any>
#include <charconv>

namespace {

constexpr const char* SYSTEM = "System";
constexpr const char* STORE = "StoreMenu";

void PlayUiSound(const char* name) {
    auto clip = io::Resources::Load<audio::Clip>(std::string("SFX/UI/") + name);
    if (auto audio = AudioManager::Instance(); audio && clip) audio->Play(clip, AudioManager::eChannel::SFX, 0);
}

Ref<Human> ScenePlayer() {
    if (auto cast = Subsystem<Subhuman>::Instance()) return cast->GetPlayer();
    return {};
}

/// Story variables that a pick writes are saved with the next flush.
void WriteVariable(const std::string& key, const std::string& value) {
    // An option without a stored key writes nothing.
    if (!key.empty()) io::Prefs::SetString(StoryVariables::Key(key), value);
}

eOpenContext DialogContext() { return Utils::ToOpenContext(GameStatus::Current(), false); }

/// "Okay" on a not-enough dialog opens the store at the product that was short.
Menu::MenuManager::DialogCallback OpenStoreOnOkay(eLocalProduct product) {
    // The product is captured by value because the callback runs after this function has returned.
    return [product](int optionId, const std::any&) {
        if (optionId != 1) return;
        if (auto menus = Menu::MenuManager::Instance()) menus->Open(STORE, DialogContext(), std::any(product));
    };
}

/// The bought pieces outlive the button that bought them, so the purchase is no task of it. The
/// gems, the pieces and the story variable land in one save, or none of them.
Task<bool> BuyOutfit(int cost, std::vector<std::string> addresses, std::string key, std::string value) {
    // The parameters are copies and the pieces are shared pointers, so everything used after the
    // wait for the wallet still exists, even if the option is gone by then.
    std::vector<std::shared_ptr<ClothingItem>> pieces;
    for (const std::string& address : addresses) {
        if (address.empty()) continue; // a slot the option leaves empty, as the price skips it
        auto item = AssetLoader::GetItem<ClothingItem>(address);
        // Pieces the player already has are left out, so they are neither marked nor reported as
        // purchased a second time.
        if (!item || item->IsUnlocked() || item->IsPurchased()) continue;
        if (!item->Archive()) {
            Log::Error("ClothingItem", "Purchase", "clothing archive is null, canceling purchase");
            continue;
        }
        pieces.push_back(std::move(item));
    }
    // Collects all that a purchase hands over in one callback, so that the wallet can run it
    // together with the charge; a free outfit runs the same callback directly.
    auto deliver = [pieces, key, value] {
        for (const auto& item : pieces) {
            item->Archive()->SetPurchased(true);
            ArchiveManager::StoreArchive(item->Archive());
        }
        WriteVariable(key, value);
    };
    auto wallet = UserDataManager::Instance();
    // Only a positive cost needs a wallet. Without one, or when the charge is refused, the
    // function ends before any purchase is reported.
    if (cost > 0) {
        if (!wallet) co_return false;
        bool paid = co_await wallet->ConsumeGems(cost, {}, deliver);
        if (!paid) co_return false;
    } else {
        deliver();
        // With no new piece there is no archive to save, and a story variable alone waits for the
        // next flush.
        if (!pieces.empty()) ArchiveManager::Save(false);
    }
    // Read after the charge, so the analytics receive the balance that is left: 100 gems less an
    // outfit of 30 reports 70, if nothing else changed it.
    int gems = wallet ? wallet->GetGemCount() : 0;
    for (const auto& item : pieces) {
        item->SubmitClosetPurchaseAnalytics(PurchaseContext::BookDecision, gems);
        item->OnPurchased();
    }
    co_return true;
}

Task<bool> SpendCharms(GameGlobals::MOODS mood, int cost) {
    auto wallet = UserDataManager::Instance();
    // There is no free path as there is for outfits: a mood option costs at least one charm, so no
    // wallet means no payment.
    if (!wallet) co_return false;
    co_return co_await wallet->ConsumeMoodCharms(mood, cost);
}

// The match is exact and case-sensitive: "BOLD" is found, "bold" is not. Text that matches no name
// gives the enumerator whose value is 0, so a bad record yields a value instead of an error.
template <typename E>
E ParseExact(const std::string& text, std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [name, value] : names)
        if (text == name) return value;
    return E(0);
}

GameGlobals::MOODS ParseMood(const std::string& text) {
    using M = GameGlobals::MOODS;
    return ParseExact<M>(
        text, {{"ROMANTIC", M::ROMANTIC}, {"BOLD", M::BOLD}, {"EMPATHETIC", M::EMPATHETIC}, {"BRASH", M::BRASH}});
}

ui::SpritePtr CharmImage(GameGlobals::MOODS mood) {
    auto images = Menu::MsgImages();
    if (!images) return nullptr;
    switch (mood) {
    case GameGlobals::MOODS::BOLD: return images->boldcharms;
    case GameGlobals::MOODS::EMPATHETIC: return images->empatheticcharms;
    case GameGlobals::MOODS::BRASH: return images->brashcharms;
    // Romantic shares the return below the switch, which also serves a value outside the list.
    case GameGlobals::MOODS::ROMANTIC: break;
    }
    return images->romanticcharms;
}

/// Every "PriceText" of the option, hidden ones too.
void ShowPrice(Object& root, int price) {
    root.Walk([price](Object& o) {
        if (o.Name() != "PriceText") return;
        if (auto text = o.GetComponent<ui::Text>()) text->SetText(std::to_string(price));
    });
}

} // namespace

// Must agree with CharmImage on the mood: the dialog shows that image and its "Okay" opens the
// store at this product. Here too, a value outside the list counts as romantic.
eLocalProduct CharmProductOf(GameGlobals::MOODS mood) {
    switch (mood) {
    case GameGlobals::MOODS::BOLD: return eLocalProduct::CHARM_BOLD;
    case GameGlobals::MOODS::EMPATHETIC: return eLocalProduct::CHARM_EMPATHETIC;
    case GameGlobals::MOODS::BRASH: return eLocalProduct::CHARM_BRASH;
    case GameGlobals::MOODS::ROMANTIC: break;
    }
    return eLocalProduct::CHARM_ROMANTIC;
}

// ================================================================================ DecisionClothing

void DecisionClothing::OnCreate(const DecisionHandler::OptionData& record) {
    mySelectedTop = record.value1;
    mySelectedBottom = record.value2;
    mySelectedShoes = record.value3;
    mySelectedOnePiece = record.value4;
    mySelectedHat = record.value5;
    // The five numbered values are taken by the other slots, so the accessory travels in extra1;
    // GetDataValues puts it back in the last place.
    mySelectedAccessory = record.extra1;
    DecisionOption::OnCreate(record);
}

// Empty slots stay in the list, so each caller has to skip them before looking up an item.
std::vector<std::string> DecisionClothing::Pieces() const {
    return {mySelectedTop, mySelectedBottom, mySelectedShoes, mySelectedOnePiece, mySelectedHat, mySelectedAccessory};
}

int DecisionClothing::CalculateGemCost() const {
    int sum = 0;
    for (const std::string& address : Pieces()) {
        if (address.empty()) continue;
        auto item = AssetLoader::GetItem<ClothingItem>(address);
        if (item && !item->IsPurchased()) sum += item->GemPrice;
    }
    // The discount is a fraction taken once from the whole sum, and the cast drops the remainder.
    // With a discount of 0.25, unowned pieces of 10 and 25 gems give 35, then 26.25, then a price
    // of 26.
    return int(float(sum) * (1.f - DISCOUNT_PERCENTAGE));
}

// Keeps the cost for ConfirmOption and Pay as well as showing it, so the displayed and the charged
// figure stay the same. Star widgets in the button are switched off, as a clothing option has no
// rating to show.
void DecisionClothing::SetGemCost(int cost) {
    myGemCost = cost;
    ShowPrice(GetObject(), cost);
    for (auto& stars : GetObject().GetComponentsInChildren<StarWidget>(true)) stars->GetObject().SetActive(false);
}

// Both texts are awaited into locals before either member changes, so a dialog opened in between
// never pairs a new title with an old message.
Task<> DecisionClothing::FetchTexts() {
    std::string title = co_await LocalizationManager::GetValue(SYSTEM, "MissingGemsTitle");
    std::string message = co_await LocalizationManager::GetValue(SYSTEM, "MissingGemsMsg");
    myMissingGemsTitle = std::move(title);
    myMissingGemsMsg = std::move(message);
}

void DecisionClothing::OnEnable() {
    FetchTexts().Detach();
    if (ScenePlayer()) {
        SetGemCost(CalculateGemCost());
        // Each time the option is enabled its variable is emptied; the stored value is written
        // only when the outfit is delivered.
        WriteVariable(myStoredKey, "");
    }
    RebuildLayoutNextFrame();
}

void DecisionClothing::FrameHook() {
    // The base hook has to run first or at all for the confirmation pulse to play and complete.
    DecisionOption::FrameHook();
    // The price drops as soon as a piece is owned.
    if (ScenePlayer()) SetGemCost(CalculateGemCost());
}

bool DecisionClothing::ConfirmOption() {
    // The balance shown only chooses between the pulse and the dialog: the wallet tests it again
    // where it charges, when the node moves on (Pay).
    auto wallet = UserDataManager::Instance();
    // An exact balance is enough: with a cost of 30, 30 gems start the pulse and 29 bring up the
    // dialog. A missing wallet counts as too little.
    if (wallet && wallet->GetGemCount() >= myGemCost) {
        PlayUiSound("InGamePurchase");
        return DecisionOption::ConfirmOption();
    }
    ShowMissing();
    return false;
}

// Charges the cost last set by SetGemCost, which FrameHook keeps current while a player is
// present.
Task<bool> DecisionClothing::Pay() { return BuyOutfit(myGemCost, Pieces(), myStoredKey, myStoredValue); }

void DecisionClothing::ShowMissing() {
    PlayUiSound("BadResult");
    auto images = Menu::MsgImages();
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("missing_gems", DialogContext(), myMissingGemsTitle, myMissingGemsMsg,
                                images ? images->gems : nullptr, OpenStoreOnOkay(eLocalProduct::GEMS));
}

DecisionOption::OptionStruct DecisionClothing::GetDataValues() const {
    return {mySelectedTop, mySelectedBottom, mySelectedShoes, mySelectedOnePiece, mySelectedHat,
            myKey,         myValue,          myStoredKey,     myStoredValue,      mySelectedAccessory};
}

void DecisionClothing::Describe(Type<DecisionClothing>& t) {
    t.Field("mySelectedTop", &DecisionClothing::mySelectedTop)
        .Field("mySelectedBottom", &DecisionClothing::mySelectedBottom)
        .Field("mySelectedShoes", &DecisionClothing::mySelectedShoes)
        .Field("mySelectedOnePiece", &DecisionClothing::mySelectedOnePiece)
        .Field("mySelectedHat", &DecisionClothing::mySelectedHat)
        .Field("mySelectedAccessory", &DecisionClothing::mySelectedAccessory)
        .Field("myGemCost", &DecisionClothing::myGemCost);
}

// ================================================================================ DecisionMood

void DecisionMood::OnCreate(const DecisionHandler::OptionData& record) {
    // A mood option is always offered and writes no variable: the condition is not read.
    myMood = record.value1;
    int cost = 0;
    const std::string& text = record.value2;
    // The whole text must be a number: "12" gives 12, while "12x", " 12", an empty text or an
    // overflowing number give 0. The floor below then makes those, and any negative cost, 1.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cost);
    if (error != std::errc() || end != text.data() + text.size()) cost = 0;
    myCharmCost = std::max(cost, 1);
    mySelectedMood = ParseMood(myMood);
    // The button has to exist before SetMood and SetCost, which look for the icon and the price
    // text among its children.
    if (!bLoaded) LoadAssets();
    // Replaces the raw text of the record with the name of the parsed mood, so an unknown text
    // does not remain in myMood.
    SetMood(GameGlobals::MoodName(mySelectedMood));
    SetCost(myCharmCost);
    FetchTexts().Detach();
}

// The icon is found by object name, so the template needs a child named exactly like the mood. The
// former icon is hidden first; if no child matches, myIcon is empty and no new icon is switched
// on.
void DecisionMood::SetMood(const std::string& mood) {
    myMood = mood;
    if (myIcon) myIcon->SetActive(false);
    myIcon = Utils::FindChild(GetObject(), mood, false, true);
    if (myIcon) myIcon->SetActive(true);
    else Log::Error("DecisionMood", "SetMood", "Mood {} doesn't have a icon on the decision button.", mood);
}

void DecisionMood::SetCost(int cost) {
    myCharmCost = std::max(cost, 1);
    ShowPrice(GetObject(), myCharmCost);
}

// As for clothing, the members change only once both texts have arrived.
Task<> DecisionMood::FetchTexts() {
    std::string title = co_await LocalizationManager::GetValue(SYSTEM, "MissingCharmsTitle");
    std::string message = co_await LocalizationManager::GetValue(SYSTEM, "MissingCharmsMsg");
    myMissingCharmsTitle = std::move(title);
    myMissingCharmsMsg = std::move(message);
}

void DecisionMood::OnEnable() { RebuildLayoutNextFrame(); }

bool DecisionMood::ConfirmOption() {
    // As for clothing: the charms are tested again, and taken, when the node moves on.
    auto wallet = UserDataManager::Instance();
    // The mood is parsed from myMood here, in Pay and in ShowMissing, not taken from
    // mySelectedMood, so a later SetMood changes what is tested and charged.
    if (wallet && wallet->GetCharmCount(ParseMood(myMood)) >= myCharmCost) {
        PlayUiSound("CharmUsed");
        return DecisionOption::ConfirmOption();
    }
    ShowMissing();
    return false;
}

Task<bool> DecisionMood::Pay() { return SpendCharms(ParseMood(myMood), myCharmCost); }

// The mood name is part of the dialog's id, so each mood has its own; the mood itself is passed
// along as the dialog's data.
void DecisionMood::ShowMissing() {
    GameGlobals::MOODS mood = ParseMood(myMood);
    PlayUiSound("BadResult");
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("missing_charms_" + GameGlobals::MoodName(mood), DialogContext(), myMissingCharmsTitle,
                                myMissingCharmsMsg, CharmImage(mood), OpenStoreOnOkay(CharmProductOf(mood)),
                                std::any(mood));
}

DecisionOption::OptionStruct DecisionMood::GetDataValues() const {
    // The cost goes back as text into the second place, where OnCreate parses it.
    return {myMood, std::to_string(myCharmCost), "", "", "", myKey, myValue, myStoredKey, myStoredValue, ""};
}

void DecisionMood::Describe(Type<DecisionMood>& t) {
    t.Field("myMood", &DecisionMood::myMood)
        .Field("mySelectedMood", &DecisionMood::mySelectedMood)
        .Field("myCharmCost", &DecisionMood::myCharmCost);
}

// ================================================================================ DecisionStyleRating

void DecisionStyleRating::OnCreate(const DecisionHandler::OptionData& record) {
    using S = ItemProp::STYLES;
    myStyle = ParseExact<S>(record.value1, {{"ERROR", S::ERROR},
                                            {"FORMAL", S::FORMAL},
                                            {"LOUNGE", S::LOUNGE},
                                            {"TRENDY", S::TRENDY},
                                            {"SMART", S::SMART},
                                            {"BEACH", S::BEACH},
                                            {"BASIC", S::BASIC}});
    // An outfit text that matches neither name becomes the enumerator with value 0.
    myWhichOutfit = ParseExact<WhichOutfit>(
        record.value2, {{"LAST_OUTFIT", WhichOutfit::LAST_OUTFIT}, {"CURRENT_OUTFIT", WhichOutfit::CURRENT_OUTFIT}});
    if (!bLoaded) LoadAssets();
}

// Without a player the rating is 0. Any choice other than CURRENT_OUTFIT reads the last outfit.
int DecisionStyleRating::StyleRating() const {
    auto player = ScenePlayer();
    if (!player) return 0;
    return myWhichOutfit == WhichOutfit::CURRENT_OUTFIT ? player->GetStyleRating(myStyle)
                                                        : player->GetLastOutfitStyleRating(myStyle);
}

void DecisionStyleRating::OnEnable() {
    // Worked out anew on every enabling, so the stars follow outfit changes made while the option
    // was disabled.
    myRating = StyleRating();
    // The stars show the rating out of five.
    for (auto& stars : GetObject().GetComponentsInChildren<StarWidget>(true)) stars->SetFill(myRating, 5);
}

DecisionOption::OptionStruct DecisionStyleRating::GetDataValues() const {
    std::string outfit = myWhichOutfit == WhichOutfit::CURRENT_OUTFIT ? "CURRENT_OUTFIT" : "LAST_OUTFIT";
    return {Enums::Name(myStyle), outfit, "", "", "", myKey, myValue, myStoredKey, myStoredValue, ""};
}

// myRating is not described, since OnEnable derives it from these two fields and the player.
void DecisionStyleRating::Describe(Type<DecisionStyleRating>& t) {
    t.Field("myStyle", &DecisionStyleRating::myStyle).Field("myWhichOutfit", &DecisionStyleRating::myWhichOutfit);
}

/*
 * Runs the page at the end of a chapter or of the whole book: it saves the book, completes the
 * chapter, shows and pays the rewards, and offers a rewarded ad and the next chapter. BeginEnd
 * does the loading and then starts DoMenuAnimations, which plays each payout through ShowRewards,
 * one RewardItem cell after another. The ad callbacks do not pay anything themselves; they set
 * myEarnedReward and myAdComplete, which DoMenuAnimations waits for and reads. The two screens at
 * the end differ in their title key, and the story one also clears reminders.
 */
#include "shell/screens/books/EndMenu.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "character/human/Human.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/text/Text.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "menus/AudioManager.h"
#include "menus/MultiDialog.h"
#include "online/OnlineHooks.h"
#include "online/OnlineSettings.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/UserDataManager.h"
#include "online/messages/NotificationManager.h"
#include "online/services/OnlineAnalytics.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "shell/app/GameManager.h"
#include "shell/screens/hud/StoreMenu.h"

#include <fmt/format.h>

// ================================================================================ reward cell

void RewardItem::Init() {
    for (auto& amount : myRewardAmount)
        if (amount) amount->GetObject().SetActive(false);
    SetDotCount(0);
    if (myImage) myImage->GetObject().SetActive(false);
    myIsDone = false;
}

void RewardItem::SetDotCount(int count) {
    // A negative count is raised to zero first; converted to size_t it would ask for an enormous
    // string.
    std::string dots(size_t(std::max(0, count)), '.');
    for (auto& text : myDots)
        if (text) text->SetText(dots);
}

void RewardItem::ShowReward(int count) {
    // Stored before the routine starts, because Perform reads myCount as the end of its count.
    myCount = count;
    GetObject().SetActive(true);
    StartRoutine(Perform());
    if (auto animator = GetComponent<ui::StateAnimator>()) animator->Play("ChapterEndRewardItem");
}

void RewardItem::SetRewardDisplay(int value) {
    for (auto& amount : myRewardAmount)
        if (amount) {
            amount->GetObject().SetActive(true);
            amount->SetText("x" + std::to_string(value));
        }
    if (myCoinSound) myCoinSound->Play();
}

// Draws a row of dots up to 18, pauses, then counts up from x0 to the amount, with the coin sound
// at each value. A reward of 5 shows six values, x0 to x5, and takes about 0.9 seconds in all.
// myIsDone is set last, since ShowRewards waits for it before it starts the next cell.
Routine RewardItem::Perform() {
    SetDotCount(0);
    co_await Seconds(0.02);
    for (int dots = 1; dots <= 18; ++dots) {
        SetDotCount(dots);
        co_await Seconds(0.02);
    }
    co_await Seconds(0.25);
    for (int value = 0; value <= myCount; ++value) {
        SetRewardDisplay(value);
        co_await Seconds(0.05);
    }
    co_await EndOfFrame{};
    myIsDone = true;
}

// ================================================================================ end menu

void EndMenu::Awake() {
    DeactivateRewards();
    if (myRewardPanel) myAnimator = myRewardPanel->GetComponent<ui::StateAnimator>();
    auto self = Self<EndMenu>();
    if (myMainMenuButton)
        myMainMenuButton->onClick.Add([self] {
            if (self) self->GoToMainMenu();
        });
    if (myNextChapterButton)
        myNextChapterButton->onClick.Add([self] {
            if (self) self->GoToNextChapter();
        });
    if (myWatchAdButton)
        myWatchAdButton->onClick.Add([self] {
            if (self) self->WatchAdButtonPressed();
        });
}

// Hides and resets the cells and makes the panel transparent. Awake calls it once, and ShowRewards
// before each payout.
void EndMenu::DeactivateRewards() {
    for (auto* cell :
         {&myRewardGems, &myRewardStyleTokens, &myRewardRomantic, &myRewardEmpathetic, &myRewardBold, &myRewardBrash})
        if (*cell) {
            (*cell)->GetObject().SetActive(false);
            (*cell)->Init();
        }
    if (myRewardPanel)
        if (auto group = myRewardPanel->GetComponent<ui::CanvasGroup>()) group->SetAlpha(0);
}

void EndMenu::Update() {
    if (!myOpened || !myBackground) return;
    // The delay runs down only once BeginEnd has set myOpened. After it, the alpha is applied
    // first and raised afterwards, so the fade starts from the colour the background already has.
    myFadeDelay -= Clock::DeltaTime();
    if (myFadeDelay > 0) return;
    myBackground->SetColor(myBackground->GetColor().WithAlpha(myBackgroundAlpha));
    myBackgroundAlpha += Clock::DeltaTime() * myFadeSpeed;
}

void EndMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    BeginEnd().Detach();
}

// The book is handed over and saved before the page appears, and the chapter is completed before
// the animations that pay its rewards. The scene is read once, so both GetBook calls ask for the
// same book.
Task<> EndMenu::BeginEnd() {
    if (!myTitleKey.empty()) myTitle = co_await LocalizationManager::GetValue("System", myTitleKey);
    auto earned = LocalizationManager::GetValue("System", "EarnedRewards");
    auto ad = LocalizationManager::GetValue("System", "AdRewards");
    SceneInfo scene = SceneLoader::CurrentSceneInfo();
    auto self = Self<EndMenu>();
    Task<std::shared_ptr<Book>> handOver = BookManager::GetBook(scene, [self](std::shared_ptr<Book> b) {
        if (self) self->OnBookReady(std::move(b));
    });
    myEarnedText = co_await earned;
    myAdText = co_await ad;
    co_await handOver;
    GetObject().SetActive(true);
    myAllowButtonPress = true;
    if (myTitleText) myTitleText->SetText(myTitle);
    // Kept off until DoMenuAnimations turns it on, so no empty panel shows while the chapter
    // records load.
    if (myRewardPanel) myRewardPanel->SetActive(false);
    myBook = co_await BookManager::GetBook(scene);
    // Without the chapter records there is no total: the chapter would not advance while its rewards
    // were paid, again at every replay. So a few reads, and when none answers no rewards, but a word
    // to the player and the way back to the main menu.
    if (myBook) co_await myBook->LoadChapterInfo();
    // Counting starts at 1 because the read above was the first, so there are at most
    // CHAPTER_INFO_READS reads in all, with a pause before each repeat.
    for (int read = 1; myBook && myBook->total_chapters <= 0 && read < CHAPTER_INFO_READS; ++read) {
        co_await Delay(CHAPTER_INFO_RETRY);
        co_await myBook->LoadChapterInfo();
    }
    if (!myBook || myBook->total_chapters <= 0) {
        co_await ShowChapterUnfinished();
        co_return;
    }
    myBook->ChapterComplete();
    if (myBackground) {
        // Seeds the fade with the present alpha, so that Update raises it without a jump.
        myBackgroundAlpha = myBackground->GetColor().a;
        myOpened = true;
    }
    StartRoutine(DoMenuAnimations());
}

// The way out when the records cannot be read: BeginEnd returns after it, so the chapter is not
// completed, no rewards are shown or paid, and the next chapter button is not turned on.
Task<> EndMenu::ShowChapterUnfinished() {
    Log::Error("EndMenu", "MenuBegin", "the chapter records of {} could not be read; the chapter stays unfinished",
               SceneLoader::CurrentSceneInfo().ToString());
    Ref<EndMenu> self = Self<EndMenu>();
    std::string title = co_await LocalizationManager::GetValue("System", "ChapterUnfinishedTitle");
    std::string message = co_await LocalizationManager::GetValue("System", "ChapterUnfinishedMsg");
    // The page may be gone after the waits for the two texts, so its members are not touched
    // before this check.
    if (!self) co_return;
    if (myMainMenuButton) myMainMenuButton->GetObject().SetActive(true);
    auto images = Menu::MsgImages();
    Menu::MenuManager::ShowMessage("chapter_unfinished", GameManager::Context(), title, message,
                                   images ? images->warning : nullptr, true);
}

// Copies what the scene changed into the book: the outfit the player wears now, and the configs of
// the humans marked as lovers. SaveBook comes after both, so that the saved book holds them; it
// also runs when there are no humans to copy from.
void EndMenu::OnBookReady(std::shared_ptr<Book> book) {
    if (!book) return;
    if (auto humans = Subhuman::Instance()) {
        if (Ref<Human> player = humans->GetPlayer())
            if (const auto& outfit = player->ActiveOutfit())
                if (auto target = book->GetPlayerLastSceneOutfit()) target->SetFromArchive(*outfit);
        for (auto& config : humans->GetHumanConfigs())
            if (config && config->IsLover) book->SetLoverConfig(config->Id, config);
    }
    book->SaveBook();
    AssetLoader::DumpLoadedAssets();
}

void EndMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
    // Ends DoMenuAnimations wherever it stands, for example in its wait for a tap or for an ad the
    // player never started.
    StopAllRoutines();
}

int EndMenu::ChapterNumber() const { return SceneInfo::IdToNumber(SceneLoader::CurrentSceneInfo().chapter); }

// Plays the chapter's payout, and if an ad was ready at the start, a second payout that the ad
// must earn. The choice is made once, so an ad that becomes ready later is not offered on this
// page.
Routine EndMenu::DoMenuAnimations() {
    auto ads = OnlineAds::Instance();
    bool hasAd = (ads && ads->HasRewarded(OnlineSettings::Get().adUnitChapterEnd)) || debugAd;
    if (myContinueText) {
        myContinueText->GetObject().SetActive(hasAd);
        // Starts the text invisible, so that FadeContinueText can bring it in once the rewards are
        // counted.
        SetContinueAlpha(0);
    }
    if (myRewardPanel) myRewardPanel->SetActive(true);
    myRewards = Economy::GetRewards(Economy::RewardContext::ChapterEnd);
    if (myRewardText) myRewardText->SetText(myEarnedText);
    if (myWatchAdButton) myWatchAdButton->GetObject().SetActive(false);
    co_await ShowRewards(myRewards);
    if (auto wallet = UserDataManager::Instance()) wallet->AddRewards(myRewards, nullptr).Detach();
    myRewardsPaid = true;
    co_await Seconds(0.5);
    OnlineHooks::PlaySound(myRewardSound);
    if (!hasAd) {
        if (myMainMenuButton) myMainMenuButton->GetObject().SetActive(true);
        EnableNextChapterButton();
        co_await EndOfFrame{};
        co_return;
    }
    StartRoutine(FadeContinueText(1));
    // The poll for a tap starts a frame later, so a press in the present frame does not skip the
    // rewards.
    co_await NextFrame{};
    while (!device::Input::PointerWentDown()) co_await NextFrame{};
    if (myAnimator) myAnimator->Play("HideRewards");
    StartRoutine(FadeContinueText(0));
    // The fade moves the alpha by one per second, so a fully visible text needs this second to
    // vanish before it is turned off.
    co_await Seconds(1);
    if (myContinueText) myContinueText->GetObject().SetActive(false);
    // These rewards are shown as an offer before the ad is watched. The same struct is kept in
    // myRewards and paid further down if the ad earns it.
    myRewards = Economy::GetRewards(Economy::RewardContext::ChapterEndAd);
    if (myRewardText) myRewardText->SetText(myAdText);
    if (myWatchAdButton) myWatchAdButton->GetObject().SetActive(true);
    co_await ShowRewards(myRewards);
    // Both ways out open before the ad is watched, so the player can decline it and leave; the
    // routine then simply keeps waiting below.
    if (myMainMenuButton) myMainMenuButton->GetObject().SetActive(true);
    EnableNextChapterButton();
    while (!myAdComplete) co_await NextFrame{};
    // Pairs with the Mute in WatchAdButtonPressed; it runs when the ad is over, whether or not it
    // earned the reward.
    if (auto audio = AudioManager::Instance()) audio->UnMute();
    co_await NextFrame{};
    while (!device::Input::PointerWentDown()) co_await NextFrame{};
    if (!myEarnedReward) {
        if (myAnimator) myAnimator->Play("HideRewards");
        co_await EndOfFrame{};
        co_return;
    }
    // The flag is shared because the payment is detached and may outlast this routine, which
    // MenuEnd can stop.
    auto done = std::make_shared<Utils::ValueWrapper<bool>>(false);
    if (auto wallet = UserDataManager::Instance()) wallet->AddRewards(myRewards, done).Detach();
    while (!done->Value) co_await NextFrame{};
    OnlineHooks::PlaySound(myRewardSound);
    myEarnedReward = false;
    if (myAnimator) myAnimator->Play("HideRewards");
    co_await EndOfFrame{};
}

// Takes the rewards by value, so the routine has its own copy across its waits. Cells with a
// positive amount appear together and then count one by one: with 5 gems, 2 bold and nothing else,
// two cells show, and bold starts after gems has reached x5.
Routine EndMenu::ShowRewards(Economy::RewardStruct rewards) {
    DeactivateRewards();
    co_await EndOfFrame{};
    if (myAnimator) myAnimator->Play("ShowRewards");
    if (myRewardPanel)
        if (auto group = myRewardPanel->GetComponent<ui::CanvasGroup>()) group->SetAlpha(1);
    const std::pair<Ref<RewardItem>*, int> cells[] = {
        {&myRewardGems, rewards.gems},         {&myRewardStyleTokens, rewards.style},
        {&myRewardRomantic, rewards.romantic}, {&myRewardEmpathetic, rewards.empathetic},
        {&myRewardBold, rewards.bold},         {&myRewardBrash, rewards.brash}};
    for (const auto& [cell, amount] : cells)
        if (*cell && amount > 0) (*cell)->GetObject().SetActive(true);
    co_await Seconds(1);
    for (const auto& [cell, amount] : cells) {
        if (!*cell || amount <= 0) continue;
        co_await Seconds(INTRA_REWARD_DELAY);
        (*cell)->ShowReward(amount);
        while (*cell && !(*cell)->IsDone()) co_await EndOfFrame{};
    }
}

// Moves the alpha towards the target by one per second: from 0.25 to 1 takes about 0.75 seconds.
// Each step is clamped so that it cannot overshoot, and an alpha already at the target skips both
// loops.
Routine EndMenu::FadeContinueText(float target) {
    if (!myContinueText) co_return;
    float alpha = myContinueText->GetColor().a;
    if (alpha > target) {
        while (alpha > target) {
            alpha -= Clock::DeltaTime();
            SetContinueAlpha(std::max(alpha, target));
            co_await EndOfFrame{};
        }
    } else {
        while (alpha < target) {
            alpha += Clock::DeltaTime();
            SetContinueAlpha(std::min(alpha, target));
            co_await EndOfFrame{};
        }
    }
    SetContinueAlpha(target);
}

void EndMenu::SetContinueAlpha(float alpha) {
    if (myContinueText) myContinueText->SetColor(myContinueText->GetColor().WithAlpha(alpha));
}

void EndMenu::EnableNextChapterButton() {
    // Chapter numbers count from zero here. With 5 chapters, number 3 gives 4 < 5 and shows the
    // button, while number 4, the last, gives 5 < 5 and does not.
    if (myNextChapterButton && myBook && ChapterNumber() + 1 < myBook->total_chapters)
        myNextChapterButton->GetObject().SetActive(true);
}

void EndMenu::GoToMainMenu() { GameManager::LoadMainMenu().Detach(); }

Task<> EndMenu::GoToNextChapterTask() {
    // Lets one press through at a time, so that a second press during the charge cannot take
    // another ticket. BeginEnd opens this gate, a successful charge leaves it shut, and the
    // missing tickets path opens it again.
    if (!myAllowButtonPress) co_return;
    myAllowButtonPress = false;
    Ref<EndMenu> self = Self<EndMenu>();
    auto wallet = UserDataManager::Instance();
    // The count may be gone by the time the charge is made (a lower online balance, another
    // device): the next chapter starts only when the ticket was paid.
    bool paid = false;
    // Without a wallet paid stays false, and the player gets the missing tickets dialog instead of
    // the chapter.
    if (wallet) paid = co_await wallet->ConsumeTickets(1);
    if (!self) co_return;
    if (paid) {
        if (auto books = BookManager::Instance()) books->PlayBook(myBook, ChapterNumber() + 1, 0);
        co_return;
    }
    std::string title = co_await LocalizationManager::GetValue("System", "MissingTicketsTitle");
    std::string message = co_await LocalizationManager::GetValue("System", "MissingTicketsMsg");
    OnlineHooks::PlaySound("SFX/UI/BadResult");
    auto images = Menu::MsgImages();
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("missing_tickets", GameManager::Context(), title, message,
                                images ? images->store : nullptr, [self](int o, const std::any& d) {
                                    if (self) self->OnMissingTicketConfirm(o, d);
                                });
    myAllowButtonPress = true;
}

void EndMenu::OnMissingTicketConfirm(int option, const std::any&) {
    // Option 1 opens the store at the tickets; any other answer leaves the player on this page.
    if (option != 1) return;
    if (auto menus = Menu::MenuManager::Instance())
        menus->Open("StoreMenu", GameManager::Context(), StoreMenu::eLocalProduct::TICKET);
}

void EndMenu::WatchAdButtonPressed() {
    // One press only: a second one would mute again with nothing to unmute, and show an ad that pays nothing.
    if (myAdPressed) return;
    myAdPressed = true;
    if (myWatchAdButton) myWatchAdButton->SetInteractable(false);
    if (auto audio = AudioManager::Instance()) audio->Mute();
    auto self = Self<EndMenu>();
    // Without an ad service OnAdComplete is called at once. Otherwise DoMenuAnimations would never
    // leave its wait, and the sound muted above would stay off.
    if (auto ads = OnlineAds::Instance())
        ads->ShowRewarded(
            OnlineSettings::Get().adUnitChapterEnd,
            [self](bool rewarded) {
                if (self) self->OnAdReward(rewarded);
            },
            [self](bool completed) {
                if (self) self->OnAdComplete(completed);
            });
    else OnAdComplete(false);
    if (auto analytics = OnlineAnalytics::Instance()) {
        AnalyticsParameters parameters;
        if (myBook) {
            // The chapter is padded to four digits, so chapter 7 ends the id with "CH0007".
            parameters.emplace_back("content_id", AnalyticsValue(myBook->series_id + myBook->book_id +
                                                                 fmt::format("CH{:04}", myBook->GetCurrentChapter())));
            parameters.emplace_back("type", AnalyticsValue("rewarded"));
        }
        analytics->LogEvent(OnlineAnalytics::Events::AdShow, &parameters);
    }
    if (!myWatchAdButton) return;
    // With an image the button turns invisible, its texts included, but its object stays active.
    // Without one the whole object is turned off.
    if (auto image = myWatchAdButton->GetComponent<ui::Image>()) {
        image->SetColor(image->GetColor().WithAlpha(0));
        for (auto& text : myWatchAdButton->GetObject().GetComponentsInChildren<ui::Text>())
            text->SetColor(text->GetColor().WithAlpha(0));
    } else {
        myWatchAdButton->GetObject().SetActive(false);
    }
}

void EndMenu::OnAdReward(bool rewarded) {
    Log::Write(LogLevel::Log, std::string("[EndMenu] [OnAdReward] ") + (rewarded ? "True" : "False"));
    // Kept for DoMenuAnimations, which reads it after the ad has completed and the player has
    // tapped, so a reward reported shortly after the completion still counts.
    myEarnedReward = rewarded;
}

void EndMenu::OnAdComplete(bool completed) {
    Log::Write(LogLevel::Log, std::string("[EndMenu] [OnAdComplete] ") + (completed ? "True" : "False"));
    // Set whatever the result, because it means that the ad is over, not that it was watched; the
    // reward hangs on myEarnedReward alone.
    myAdComplete = true;
}

// ================================================================================ the two screens

void ChapterEndMenu::MenuBegin(const std::any& data, OnClose onClose) {
    // Set before the base call, because that starts BeginEnd, which looks the title up by this
    // key.
    myTitleKey = "ChapterComplete";
    EndMenu::MenuBegin(data, std::move(onClose));
}

void StoryEndMenu::MenuBegin(const std::any& data, OnClose onClose) {
    myTitleKey = "StoryComplete";
    EndMenu::MenuBegin(data, std::move(onClose));
    // A finished book sends no comeback reminder: the scheduled ones and the pending one both go.
    if (auto notifications = NotificationManager::Instance()) {
        notifications->CancelNotifications();
        notifications->pendingNotification.reset();
    }
}

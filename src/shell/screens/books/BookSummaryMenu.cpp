/*
 * Shows one book with its cover, progress and bookmark, and takes a press of Play through the
 * checks that stand before a chapter. SetBookContent fills the page and asks for the chapter info,
 * whose arrival reveals the Play button. A press then passes the version check, the ticket check
 * and, where an ad is ready, a dialog; these paths meet in PlayBook, which takes the ticket and
 * starts the chapter. The flag myPlaying blocks a second press meanwhile, and RestorePlayButton
 * clears it on paths that end on this page. Dialog and ad callbacks hold a handle to the widget
 * and test it, as they may arrive late.
 */
#include "shell/screens/books/BookSummaryMenu.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/BuildSettings.h"
#include "menus/MultiDialog.h"
#include "menus/Widgets.h"
#include "online/OnlineHooks.h"
#include "online/OnlineSettings.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/UserDataManager.h"
#include "online/messages/SubscriptionManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineRemoteConfig.h"
#include "shell/app/GameManager.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/hud/StoreMenu.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

constexpr const char* BAD_RESULT = "SFX/UI/BadResult";
constexpr const char* POSITIVE_RESULT = "SFX/UI/PositiveResult";

// Takes a pointer to member so that callers can name a picture without testing the image set
// themselves; without the set the result is null.
ui::SpritePtr Picture(ui::SpritePtr MsgImages::* member) {
    auto images = Menu::MsgImages();
    return images ? (*images).*member : nullptr;
}

/// The title on one line: each line trimmed, joined by single spaces.
std::string JoinLines(const std::string& title) {
    std::string out, line;
    auto flush = [&] {
        // A line of blanks gives npos for both searches, so testing the first is enough; its piece
        // is then empty.
        size_t a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
        std::string piece = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
        // The space is written only once there is text before it, so leading empty lines do not
        // indent the title. "The \n Long Night" becomes "The Long Night".
        if (!out.empty()) out += ' ';
        out += piece;
        line.clear();
    };
    for (char c : title) {
        if (c == '\n') {
            flush();
        } else {
            line += c;
        }
    }
    // The last line has no line break after it and would be lost without this call.
    flush();
    return out;
}

// Series "S1", book "B2" and chapter 7 give "S1B2CH0007". The four digits are a minimum, so a
// larger number makes the id longer.
std::string ContentId(const Book& book, int chapter) {
    return book.series_id + book.book_id + fmt::format("CH{:04}", chapter);
}

} // namespace

// ================================================================================ chapter progress

std::string ChapterProgressWidget::Describe(int current, int total, const std::string& chapter,
                                            const std::string& chapters, const std::string& of,
                                            const std::string& complete) {
    // With 12 chapters in all, 0 gives "12 Chapters", 3 gives "3 Of 12" and 13 gives "Complete",
    // in the words passed in. A single chapter takes the singular.
    if (current <= 0) return std::to_string(total) + " " + (total == 1 ? chapter : chapters);
    if (current > total) return complete;
    return std::to_string(current) + " " + of + " " + std::to_string(total);
}

void ChapterProgressWidget::SetContent(std::shared_ptr<Book> book) {
    myBook = std::move(book);
    // Emptied at once, so the label of the book shown before does not stand until the new chapter
    // info arrives.
    if (myChapterText) myChapterText->SetText("");
}

Task<> ChapterProgressWidget::OnChapterInfoAvailable() {
    if (!myBook) co_return;
    int current = myBook->GetDisplayChapter(), total = myBook->total_chapters;
    auto texts = co_await screens::SystemTexts({"Chapter", "Chapters", "Of", "Complete"});
    // The label is tested after the wait for the texts, during which the page may have gone.
    if (!myChapterText) co_return;
    myChapterText->SetText(Describe(current, total, screens::Text(texts, "Chapter"), screens::Text(texts, "Chapters"),
                                    screens::Text(texts, "Of"), screens::Text(texts, "Complete")));
}

// ================================================================================ developer chapter picker

void ChapterSelectPanel::Awake() {
    if (myPlayButton)
        myPlayButton->onClick.Add([self = Self<ChapterSelectPanel>()] {
            if (self) self->OnPlayChapterButton();
        });
}

void ChapterSelectPanel::SetChapterOptions(std::shared_ptr<Book> book) {
    myBook = std::move(book);
    if (!myChapterDropdown || !myBook) return;
    std::vector<ui::Dropdown::Option> options;
    // Labels count from 0 and match the option's index, which is also the chapter number that
    // OnPlayChapterButton passes on. Three chapters give "Chapter 0" to "Chapter 2".
    for (int i = 0; i < myBook->total_chapters; ++i) options.push_back({"Chapter " + std::to_string(i), nullptr});
    myChapterDropdown->SetOptions(std::move(options));
}

// Goes straight to the manager at scene 0, past the version, ticket and ad steps of the normal
// Play button, and makes the chosen chapter the book's current one.
void ChapterSelectPanel::OnPlayChapterButton() {
    if (!myChapterDropdown || !myBook) return;
    int chapter = myChapterDropdown->Value();
    myBook->SetCurrentChapter(chapter);
    if (auto books = BookManager::Instance()) books->PlayBook(myBook, chapter, 0);
}

// ================================================================================ page

float BookSummaryWidget::CoverHeightFor(float canvasHeight) {
    // Six tenths of the height beyond the reference go to the cover, up to 40 percent of its own
    // height. With a cover of 600, 200 extra units give 720, and from 400 extra on it stays at
    // 840. A screen shorter than the reference leaves the cover as it is.
    float extra = std::max(0.f, canvasHeight - REFERENCE_HEIGHT);
    return COVER_HEIGHT + std::min(extra * 0.6f, COVER_HEIGHT * 0.4f);
}

void BookSummaryWidget::LateUpdate() {
    auto canvas = GetObject().GetComponentInParent<ui::Canvas>();
    auto cover =
        myCoverBackdrop ? myCoverBackdrop->GetObject().GetComponent<ui::RectTransform>() : Ref<ui::RectTransform>();
    if (!canvas || !cover) return;
    const float screen = canvas->RootSize().y, height = CoverHeightFor(screen);
    // The size was last set from this same expression, so an exact comparison holds and the rest
    // runs only when the cover's height changes.
    if (cover->Size().y == height) return;
    const float scale = height / COVER_HEIGHT, extra = std::max(0.f, screen - REFERENCE_HEIGHT);
    cover->SetSize({COVER_WIDTH * scale, height});
    if (myArch) {
        // The arch widens in proportion but gains only as many units in height as the cover does,
        // so it rises above the cover by the same amount as before.
        myArch->SetSize({ARCH_WIDTH * scale, ARCH_HEIGHT + height - COVER_HEIGHT});
        if (auto arch = myArch->GetObject().GetComponent<ui::Image>()) arch->SetCornerRadius(ARCH_RADIUS * scale);
    }
    // Hangs below the cover, so it has to move with the cover's new height.
    if (myDetails) myDetails->SetAnchoredPosition({0, -COVER_TOP - height - DETAILS_GAP});
    // Moves down by the whole extra height, of which the cover takes at most six tenths; the
    // remainder opens up between the parts.
    if (myProgressBlock) myProgressBlock->SetAnchoredPosition({0, PROGRESS_TOP - extra});
    if (myCoverTitle) {
        auto title = myCoverTitle->GetObject().GetComponent<ui::RectTransform>();
        title->SetSize({(COVER_WIDTH - 48) * scale, 300 * scale});
        title->SetAnchoredPosition({0, -48 * scale});
        // The lettering depends on the cover's size and is styled anew. Before a book is set there
        // is nothing to style, and SetBookContent does it later.
        if (myBook) BookThumbnailElement::StyleCoverText(*myCoverTitle, *myBook, COVER_WIDTH * scale, height);
    }
}

void BookSummaryWidget::Awake() {
    auto self = Self<BookSummaryWidget>();
    if (myPlayButton)
        myPlayButton->onClick.Add([self] {
            if (self) self->OnPlayBookButton().Detach();
        });
    if (myBookmarkToggle)
        myBookmarkToggle->onValueChanged.Add([self](bool on) {
            if (self) self->OnBookMarkValueChanged(on);
        });
    if (myResetBookButton)
        myResetBookButton->onClick.Add([self] {
            if (self) self->ResetBook();
        });
    if (myChapterSelect) {
        // The picker is hidden first and shown only to a developer account, so it also stays
        // hidden when there is no wallet to ask.
        myChapterSelect->GetObject().SetActive(false);
        auto wallet = UserDataManager::Instance();
        if (wallet && wallet->IsDeveloper) myChapterSelect->GetObject().SetActive(true);
    }
    InitStrings().Detach();
}

Task<> BookSummaryWidget::InitStrings() {
    auto texts = co_await screens::SystemTexts(
        {"ResetBookTitle", "ResetBookDesc", "StatusOngoing", "StatusComplete", "WatchAdTitle", "WatchAdDesc"});
    // Kept in members because ResetBook and RequestAd are not coroutines and need their texts at
    // once.
    myResetBookTitle = screens::Text(texts, "ResetBookTitle");
    myResetBookDescription = screens::Text(texts, "ResetBookDesc");
    myStatusOngoingText = screens::Text(texts, "StatusOngoing");
    myStatusCompleteText = screens::Text(texts, "StatusComplete");
    myWatchAdTitle = screens::Text(texts, "WatchAdTitle");
    myWatchAdDesc = screens::Text(texts, "WatchAdDesc");
}

// A ticket is due for a chapter not yet played: last played 2 and current 3 needs one, while
// playing 3 again after it was the last played does not.
bool BookSummaryWidget::IsTicketRequired() const {
    return myBook && myBook->GetLastPlayedChapter() < myBook->GetCurrentChapter();
}

Task<> BookSummaryWidget::SetBookContent(std::shared_ptr<Book> book) {
    // The texts come first, since the status line below is filled from them. The book is held by
    // value, so it stays alive through this wait.
    co_await InitStrings();
    if (!book) {
        Log::Write(LogLevel::Log, "[BookSummaryWidget] [SetBookContent] book is not valid!");
        co_return;
    }
    myBook = book;
    // A chapter that started leaves this flag set, and without clearing it here Play would ignore
    // presses the next time the page is filled.
    myPlaying = false;
    // Hidden until OnChapterInfoAvailable knows whether there is a chapter to play.
    if (myPlayButton) myPlayButton->GetObject().SetActive(false);
    if (myTicketCountText) myTicketCountText->SetText(IsTicketRequired() ? "1" : "0");
    // The label and the bar are reset before the records are asked for: an answer from the cache
    // may arrive at once.
    if (myChapterWidget) myChapterWidget->SetContent(myBook);
    if (myProgressBar) myProgressBar->SetProgress(0);
    // The answer may come after another book has been put on the page. Comparing the captured book
    // with the present one drops it then.
    myBook->LoadChapterInfo([self = Self<BookSummaryWidget>(), book] {
        if (self && self->myBook == book) self->OnChapterInfoAvailable();
    });
    if (myCoverImage) {
        ui::SpritePtr art = myBook->GetCoverArt();
        myCoverImage->SetSprite(art);
        // Without art the image is switched off rather than left on with no sprite.
        myCoverImage->GetObject().SetActive(bool(art));
    }
    if (myCoverBackdrop) {
        auto [bottom, top] = BookThumbnailElement::CoverSky(myBook->id);
        myCoverBackdrop->SetGradient(ui::Image::GradientDir::Vertical, bottom, top);
    }
    if (myCoverTitle) {
        myCoverTitle->SetText(myBook->title);
        // The cover may have been enlarged by LateUpdate already, and that method returns early
        // while the height stays the same. The new book's title must therefore be styled here, at
        // the present size.
        Vec2 cover = myCoverBackdrop ? myCoverBackdrop->GetObject().GetComponent<ui::RectTransform>()->Size()
                                     : Vec2(BookThumbnailElement::COVER_DIM_W, BookThumbnailElement::COVER_DIM_H);
        BookThumbnailElement::StyleCoverText(*myCoverTitle, *myBook, cover.x, cover.y);
    }
    // The same title stands on the cover with its line breaks and here on one line.
    if (myTitleText) myTitleText->SetText(JoinLines(myBook->title));
    if (myDescriptionText) myDescriptionText->SetText(myBook->description);
    if (myBookStatusText)
        myBookStatusText->SetText(myBook->is_book_complete ? myStatusCompleteText : myStatusOngoingText);
    // Tells OnBookMarkValueChanged that the change comes from filling the page and not from the
    // player, so it stays silent.
    myOpening = true;
    if (myBookmarkToggle) myBookmarkToggle->SetIsOn(myBook->BookMarked());
    myOpening = false;
}

void BookSummaryWidget::OnChapterInfoAvailable() {
    if (!myBook) return;
    // The bar was set to 0 in SetBookContent, so it runs up from empty to the book's progress.
    if (myProgressBar) myProgressBar->AnimateProgress(myBook->CurrentChapterProgress());
    if (myChapterWidget) myChapterWidget->OnChapterInfoAvailable().Detach();
    // Play appears only if the chapter to show exists. With 12 chapters, a display chapter of 13
    // means the book is finished and the button stays hidden.
    if (myPlayButton) myPlayButton->GetObject().SetActive(myBook->total_chapters >= myBook->GetDisplayChapter());
    if (myChapterSelect) myChapterSelect->SetChapterOptions(myBook);
}

Task<> BookSummaryWidget::OnPlayBookButton() {
    myAdComplete = false;
    myAdReward = false;
    // A press while an earlier one is still in a check, dialog or ad ends here.
    if (!myBook || myPlaying) co_return;
    myPlaying = true;
    struct Release {
        BookSummaryWidget* widget;
        bool keep = false;
        // Runs at whichever co_return ends the coroutine, so the early exits below free the button
        // without doing so themselves. Setting keep hands that duty to the branch that follows.
        ~Release() {
            if (!keep) widget->myPlaying = false;
        }
    } release{this};
    if (!co_await CheckVersion()) co_return;
    bool ticket = IsTicketRequired();
    auto wallet = UserDataManager::Instance();
    int tickets = wallet ? wallet->GetTicketsCount() : 0;
    auto ads = OnlineAds::Instance();
    bool adAvailable = ads && ads->HasRewarded(OnlineSettings::Get().adUnitBookPage);
    bool skippable = OnlineRemoteConfig::GetBool(OnlineRemoteConfig::ADS_SEMI_SKIPPABLE);
    // Tested before the ad branches, so a player who cannot pay for the chapter is not asked to
    // watch an ad first.
    if (ticket && tickets <= 0) {
        co_await ShowMissingTickets();
        co_return;
    }
    // The ad branches end in PlayBook themselves; until then the press counts as running.
    release.keep = true;
    // With a rewarded ad ready, the setting decides between a dialog that also sells a skip for
    // gems and a plain question. With no ad ready the chapter starts directly.
    if (adAvailable && skippable) {
        co_await ShowSemiSkippableAdDialog();
    } else if (adAvailable) {
        RequestAd();
    } else {
        co_await PlayBook();
    }
}

Task<bool> BookSummaryWidget::CheckVersion() {
    if (!myBook) co_return false;
    int required = myBook->GetChapterContentVersion(myBook->GetCurrentChapter());
    // A negative version means the chapter names none of its own, and the book's app_version
    // counts instead. With build 120, a requirement of 130 stops the press and 120 passes.
    if (required < 0) required = myBook->app_version;
    if (BuildSettings::GetVersion() >= required) co_return true;
    std::string title = co_await LocalizationManager::GetValue("System", "Warning");
    std::string message = co_await LocalizationManager::GetValue("System", "UpdateRequired");
    Menu::MenuManager::ShowMessage("update_required", GameManager::Context(), title, message,
                                   Picture(&MsgImages::warning), true);
    co_return false;
}

Task<> BookSummaryWidget::PlayBook() {
    if (!myBook) co_return;
    // Set again because dialogs and the ad routine also come here without passing through
    // OnPlayBookButton.
    myPlaying = true;
    // The local copy fixes which book is played, even if the page changes to another during the
    // waits below.
    std::shared_ptr<Book> book = myBook;
    // The ticket is taken here, at the end of the path, so a player who backs out of an ad dialog
    // has not spent it.
    if (IsTicketRequired()) {
        // The count tested at the press may be gone by now (the chapter end of another page, a
        // lower online balance): an unpaid chapter does not start.
        auto wallet = UserDataManager::Instance();
        // Stays false without a wallet, so a due ticket that cannot be charged stops the chapter.
        bool paid = false;
        if (wallet) paid = co_await wallet->ConsumeTickets(1);
        if (!paid) {
            co_await ShowMissingTickets();
            RestorePlayButton();
            co_return;
        }
    }
    Ref<BookManager> books = BookManager::Instance();
    if (!books) co_return;
    books->PlayBook(book, book->GetCurrentChapter(), book->GetCurrentScene());
    // A chapter that cannot be made ready leaves the player on this page, told why: Play works again.
    Ref<BookSummaryWidget> self = Self<BookSummaryWidget>();
    // PlayBook returns before the outcome is known. Once the wait message is closed, a visible
    // loading screen means the chapter is on its way; otherwise the player is still on this page
    // and gets the button back.
    co_await WaitUntil([books] { return !books || !books->IsWaitMessageOpen(); });
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    if (self && !(menus && menus->IsLoadingShown())) self->RestorePlayButton();
}

// Works without a widget, through the menu manager alone, because the page it came from is closed.
// Option 1 leads to the store at the tickets; other answers change nothing.
void BookSummaryWidget::OnMissingTicketsDialogHandler(int option, const std::any&) {
    if (option != 1) return;
    auto menus = Menu::MenuManager::Instance();
    if (!menus) return;
    menus->Close("BookSummaryMenu");
    menus->Open("StoreMenu", GameManager::Context(), StoreMenu::eLocalProduct::TICKET);
}

void BookSummaryWidget::OnBookMarkValueChanged(bool value) {
    if (!myBook) return;
    // The bookmark goes to the book, to the message subscription and then to storage. Saving after
    // SetBookMarked is what writes the new state.
    myBook->SetBookMarked(value);
    if (auto subscriptions = SubscriptionManager::Instance())
        subscriptions->SetBookSubscribed(myBook->series_id, myBook->book_id, value);
    myBook->SaveBook();
    if (!myOpening) OnlineHooks::PlaySound(BOOKMARK_CLIP);
    // The rows show the old bookmark until they load again. A closed library ignores the call.
    if (auto menus = Menu::MenuManager::Instance())
        if (auto library = menus->GetMenu<BookMenu>()) library->Refresh();
}

// Only asks; the reset itself waits for the answer in OnResetBookDecision.
void BookSummaryWidget::ResetBook() {
    if (!myBook) return;
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("book_reset", GameManager::Context(), myResetBookTitle, myResetBookDescription,
                                Picture(&MsgImages::warning),
                                [self = Self<BookSummaryWidget>()](int o, const std::any& d) {
                                    if (self) self->OnResetBookDecision(o, d);
                                });
}

void BookSummaryWidget::OnResetBookDecision(int option, const std::any&) {
    if (option != 1 || !myBook) return;
    if (auto books = BookManager::Instance()) books->ResetBook(myBook);
    // The chapter info is loaded again for the reset book, with the same test against a changed
    // page as in SetBookContent.
    myBook->LoadChapterInfo([self = Self<BookSummaryWidget>(), book = myBook] {
        if (self && self->myBook == book) self->OnChapterInfoAvailable();
    });
    myBook->SetCurrentChapter(0);
    if (myProgressBar) myProgressBar->AnimateProgress(0);
    if (myTicketCountText) myTicketCountText->SetText("1");
    OnlineHooks::PlaySound(RESET_CLIP);
    // The reset replaced the progress record: the toggle and the library's tiles still show the old one.
    myOpening = true;
    // Set without notifying, as the change handler would save the book and send the subscription
    // again.
    if (myBookmarkToggle) myBookmarkToggle->SetIsOnWithoutNotify(myBook->BookMarked());
    myOpening = false;
    if (auto menus = Menu::MenuManager::Instance())
        if (auto library = menus->GetMenu<BookMenu>()) library->Refresh();
}

void BookSummaryWidget::ResetChapter() {
    if (!myBook) return;
    if (auto books = BookManager::Instance()) books->ResetChapter(myBook);
    if (myProgressBar) myProgressBar->AnimateProgress(0);
}

// ---------------------------------------------------------------- the rewarded ad

void BookSummaryWidget::RequestAd() {
    // When the player answers, RequestAdResultHandler continues; until then myPlaying stays set
    // and further presses are ignored.
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("ads_rewarded", GameManager::Context(), myWatchAdTitle, myWatchAdDesc,
                                Picture(&MsgImages::prizebox),
                                [self = Self<BookSummaryWidget>()](int o, const std::any& d) {
                                    if (self) self->RequestAdResultHandler(o, d);
                                });
}

void BookSummaryWidget::RequestAdResultHandler(int option, const std::any&) {
    // Option 1 watches the ad, 0 declines it and plays all the same, and any other value counts as
    // backing out.
    if (option == 1) {
        PlayAd();
    } else if (option == 0) {
        PlayBook().Detach();
    } else {
        RestorePlayButton();
    }
}

Task<> BookSummaryWidget::ShowSemiSkippableAdDialog() {
    int price = OnlineRemoteConfig::GetInt(OnlineRemoteConfig::ADS_SKIP_PRICE);
    auto texts = co_await screens::SystemTexts(
        {"AdsSemiSkippablePromptTitle", "AdsSemiSkippablePromptMessage", "Cancel", "Skip", "WatchAd"});
    // The first number of each entry is what OnFreeGiftDialogHandler receives. The price shown
    // here is read again there when it is charged.
    std::vector<MultiDialogOption> options{
        {0, "cancel", screens::Text(texts, "Cancel"), MultiDialogButtonStyle::Default, {}},
        {1, "skip", screens::Text(texts, "Skip"), MultiDialogButtonStyle::Price,
         MultiDialog::PriceData{Currencies::Gems, price}},
        {2, "watch_ad", screens::Text(texts, "WatchAd"), MultiDialogButtonStyle::Highlighted, {}},
    };
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowMultiDialog(
            "ads_semi_skippable", GameManager::Context(), screens::Text(texts, "AdsSemiSkippablePromptTitle"),
            screens::Text(texts, "AdsSemiSkippablePromptMessage"), Picture(&MsgImages::prizebox),
            [self = Self<BookSummaryWidget>()](int o, const std::any& d) {
                if (self) self->OnFreeGiftDialogHandler(o, d).Detach();
            },
            std::move(options));
}

Task<> BookSummaryWidget::OnFreeGiftDialogHandler(int option, std::any) {
    if (option == 1) {
        auto wallet = UserDataManager::Instance();
        int price = OnlineRemoteConfig::GetInt(OnlineRemoteConfig::ADS_SKIP_PRICE);
        // While a payment is waiting, a second answer must not charge the gems twice.
        if (mySkipping || !wallet) co_return;
        // The wallet tests the balance after its re-read: a skip is played only when it was paid.
        mySkipping = true;
        bool paid = co_await wallet->ConsumeGems(price);
        mySkipping = false;
        if (!paid) {
            co_await ShowMissingGems();
            co_return;
        }
        co_await PlayBook();
    } else if (option == 2) {
        // Watching goes on in PlayAd. The remaining answers, cancel among them, only give the
        // button back, unlike option 0 of the plain question in RequestAdResultHandler, which
        // plays.
        PlayAd();
    } else {
        RestorePlayButton();
    }
}

// Does not free the Play button itself: in OnPlayBookButton the Release guard does so, and
// PlayBook calls RestorePlayButton afterwards.
Task<> BookSummaryWidget::ShowMissingTickets() {
    OnlineHooks::PlaySound(BAD_RESULT);
    std::string title = co_await LocalizationManager::GetValue("System", "MissingTicketsTitle");
    std::string message = co_await LocalizationManager::GetValue("System", "MissingTicketsMsg");
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("missing_tickets", GameManager::Context(), title, message, Picture(&MsgImages::tickets),
                                &OnMissingTicketsDialogHandler);
}

Task<> BookSummaryWidget::ShowMissingGems() {
    auto texts = co_await screens::SystemTexts({"MissingGemsTitle", "MissingGemsMsg"});
    OnlineHooks::PlaySound(BAD_RESULT);
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowConfirmation("missing_gems", GameManager::Context(), screens::Text(texts, "MissingGemsTitle"),
                                screens::Text(texts, "MissingGemsMsg"), Picture(&MsgImages::gems), &MissingGemsHandler);
    // The skip ended without playing, and its caller returns right after this, so the button is
    // given back here.
    RestorePlayButton();
}

void BookSummaryWidget::RestorePlayButton() {
    // Every branch that ends without playing gives the play button back.
    myPlaying = false;
    // PlayAd may have hidden the button. It returns under the same test as in
    // OnChapterInfoAvailable, so a finished book does not get it back.
    if (myPlayButton && myBook)
        myPlayButton->GetObject().SetActive(myBook->total_chapters >= myBook->GetDisplayChapter());
}

// The counterpart of OnMissingTicketsDialogHandler: option 1 closes this page and opens the store
// at the gems.
void BookSummaryWidget::MissingGemsHandler(int option, const std::any&) {
    if (option != 1) return;
    auto menus = Menu::MenuManager::Instance();
    if (!menus) return;
    menus->Close("BookSummaryMenu");
    menus->Open("StoreMenu", GameManager::Context(), StoreMenu::eLocalProduct::GEMS);
}

void BookSummaryWidget::PlayAd() {
    // A watch from the repeated prompt must not see the flags of the ad before it.
    myAdComplete = false;
    myAdReward = false;
    auto ads = OnlineAds::Instance();
    auto self = Self<BookSummaryWidget>();
    // One callback notes the reward and the other the end of the ad. Both only set flags, which
    // WaitForAdCompleteCor acts on.
    bool shown = ads && ads->ShowRewarded(
                            OnlineSettings::Get().adUnitBookPage,
                            [self](bool completed) {
                                if (self) self->AdRewardHandler(completed);
                            },
                            [self](bool completed) {
                                if (self) self->AdFinishedHandler(completed);
                            });
    // With no ad on screen no callback would end the wait, so the routine is not started and the
    // button comes back.
    if (!shown) {
        RestorePlayButton();
        return;
    }
    if (myPlayButton) myPlayButton->GetObject().SetActive(false);
    StartRoutine(WaitForAdCompleteCor());
    if (auto analytics = OnlineAnalytics::Instance()) {
        AnalyticsParameters parameters;
        if (myBook) {
            // Names the chapter about to be played in the form of ContentId; without a book the
            // event goes out with no parameters.
            parameters.emplace_back("content_id", AnalyticsValue(ContentId(*myBook, myBook->GetCurrentChapter())));
            parameters.emplace_back("type", AnalyticsValue("rewarded"));
        }
        analytics->LogEvent(OnlineAnalytics::Events::AdShow, &parameters);
    }
}

void BookSummaryWidget::AdRewardHandler(bool completed) {
    Log::Write(LogLevel::Log,
               fmt::format("[BookSummaryWidget] [AdRewardHandler] completed: '{}'", completed ? "True" : "False"));
    myAdReward = completed;
}

void BookSummaryWidget::AdFinishedHandler(bool completed) {
    Log::Write(LogLevel::Log,
               fmt::format("[BookSummaryWidget] [AdFinishedHandler] completed: '{}'", completed ? "True" : "False"));
    // Set whatever the argument says, since an ad broken off must end the wait too. Whether it
    // earned anything is left to myAdReward.
    myAdComplete = true;
}

std::string BookSummaryWidget::RewardMessage(const Economy::RewardStruct& reward, std::string* picture) {
    struct Kind {
        int Economy::RewardStruct::* amount;
        const char* picture;
        const char* one;
        const char* many;
    };
    static const Kind kinds[] = {
        {&Economy::RewardStruct::gems, "gems", "gem", "gems"},
        {&Economy::RewardStruct::style, "tokens", "style token", "style tokens"},
        {&Economy::RewardStruct::romantic, "romanticcharms", "romantic charm", "romantic charms"},
        {&Economy::RewardStruct::empathetic, "empatheticcharms", "empathetic charm", "empathetic charms"},
        {&Economy::RewardStruct::bold, "boldcharms", "bold charm", "bold charms"},
        {&Economy::RewardStruct::brash, "brashcharms", "brash charm", "brash charms"},
    };
    // The first kind with a positive amount, in table order, makes the message. With no gems, 1
    // style and 3 bold the text is "You got 1 style token!" and the picture "tokens". With nothing
    // positive the text is empty and the picture is left untouched.
    for (const Kind& kind : kinds) {
        int amount = reward.*kind.amount;
        if (amount <= 0) continue;
        if (picture) *picture = kind.picture;
        return fmt::format("You got {0} {1}!", amount, amount == 1 ? kind.one : kind.many);
    }
    return {};
}

// Looks at the flag once a frame until the ad has ended. The reward flag is read right after that,
// so AdRewardHandler has to have run by then.
Routine BookSummaryWidget::WaitForAdCompleteCor() {
    while (!myAdComplete) co_await EndOfFrame{};
    if (myAdReward) {
        myRewards = Economy::GetReward();
        // The grant is started and not waited for; the message below is built from myRewards and
        // does not depend on the wallet's answer.
        if (auto wallet = UserDataManager::Instance()) wallet->AddRewards(myRewards, nullptr).Detach();
        // Counts real time, so a paused or slowed game clock does not stretch the second before
        // the sound and message.
        co_await SecondsRealtime(1);
        OnlineHooks::PlaySound(POSITIVE_RESULT);
        std::string picture;
        std::string text = RewardMessage(myRewards, &picture);
        Menu::MenuManager::ShowMessage("ads_rewarded_added", GameManager::Context(), "Rewards Added!", text,
                                       screens::MessagePicture(picture), true,
                                       [self = Self<BookSummaryWidget>()](int o, const std::any& d) {
                                           if (self) self->RewardCompleteHandler(o, d);
                                       });
        co_return;
    }
    // An ad that earned nothing brings the skip dialog back where skips are sold; otherwise the
    // chapter starts without a reward.
    if (OnlineRemoteConfig::GetBool(OnlineRemoteConfig::ADS_SEMI_SKIPPABLE)) {
        ShowSemiSkippableAdDialog().Detach();
    } else {
        PlayBook().Detach();
    }
}

// The answer does not matter: closing the reward message in any way goes on to the chapter.
void BookSummaryWidget::RewardCompleteHandler(int, const std::any&) {
    Log::Write(LogLevel::Log, "[BookSummaryWidget] [RewardCompleteHandler]");
    PlayBook().Detach();
}

// ================================================================================ menu

void BookSummaryMenu::MenuBegin(const std::any& data, OnClose onClose) {
    // The pointer form of any_cast gives null for data of another type instead of throwing. The
    // data must hold exactly a shared_ptr<Book>; with anything else, or an empty pointer, the menu
    // returns before the base begins and stays as it was.
    const auto* book = std::any_cast<std::shared_ptr<Book>>(&data);
    if (!book || !*book) {
        Log::Write(LogLevel::Error, "[BookSummaryMenu] [MenuBegin] BookSummaryMenu requires a valid book object!");
        return;
    }
    Menu::MenuBegin(data, std::move(onClose));
    if (myBookSummaryWidget) myBookSummaryWidget->SetBookContent(*book).Detach();
    GetObject().SetActive(true);
}

void BookSummaryMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

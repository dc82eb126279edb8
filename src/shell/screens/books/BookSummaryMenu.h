#pragma once
// The book page, where playing a chapter starts: the book's cover, title, description, status,
// chapter progress and bookmark, a reset of the book's progress, and the play button. Play runs the
// checks in order (content version, ticket, rewarded ad) and ends in the book service playing the
// current chapter. A developer-only picker starts any chapter directly.

#include "engine/core/Routine.h"
#include "menus/Menu.h"
#include "online/economy/Economy.h"

#include <memory>
#include <string>

class Book;
class ProgressBar;
namespace ui {
class RectTransform;
class Button;
class Dropdown;
class Image;
class Text;
class Toggle;
} // namespace ui

class ChapterProgressWidget : public Component {
public:
    Ref<ui::Text> myChapterText;
    std::shared_ptr<Book> myBook;
    void SetContent(std::shared_ptr<Book> book);
    Task<> OnChapterInfoAvailable();
    /// "3 Chapters", "Complete" or "2 Of 3", from the display chapter and the total.
    static std::string Describe(int current, int total, const std::string& chapter, const std::string& chapters,
                                const std::string& of, const std::string& complete);
};

class ChapterSelectPanel : public Component {
public:
    Ref<ui::Button> myPlayButton;
    Ref<ui::Dropdown> myChapterDropdown;
    std::shared_ptr<Book> myBook;
    void Awake() override;
    void SetChapterOptions(std::shared_ptr<Book> book);
    void OnPlayChapterButton();
};

class BookSummaryWidget : public Component {
public:
    static constexpr const char* RESET_CLIP = "SFX/UI/CardOut";
    static constexpr const char* BOOKMARK_CLIP = "SFX/UI/Click";

    BookSummaryWidget() = default;
    BookSummaryWidget(const BookSummaryWidget&) = default;

    Ref<ui::Image> myCoverImage;
    /// The cover's sky and title, shown until the cover art is there.
    Ref<ui::Image> myCoverBackdrop;
    Ref<ui::Text> myCoverTitle;
    Ref<ChapterProgressWidget> myChapterWidget;
    Ref<ui::Text> myTitleText, myDescriptionText;
    Ref<ui::Button> myPlayButton;
    Ref<ui::Text> myTicketCountText;
    Ref<ProgressBar> myProgressBar;
    Ref<ui::Toggle> myBookmarkToggle;
    Ref<ui::Text> myBookStatusText;
    Ref<ChapterSelectPanel> myChapterSelect;
    Ref<ui::Button> myResetBookButton;
    std::shared_ptr<Book> myBook;
    std::string myResetBookTitle, myResetBookDescription, myStatusOngoingText, myStatusCompleteText, myWatchAdTitle,
        myWatchAdDesc;
    bool myAdReward = false;
    Economy::RewardStruct myRewards;
    bool myAdComplete = false;
    bool myOpening = false;

    /// The arch behind the cover; below the cover the title and texts as one block, and the chapter's
    /// progress with the actions as another.
    Ref<ui::RectTransform> myArch, myDetails, myProgressBlock;
    static constexpr float COVER_WIDTH = 390, COVER_HEIGHT = 654, COVER_TOP = 48, DETAILS_GAP = 36;
    /// The arch rises 8 units below the top and ends halfway between the cover's foot and the title,
    /// so that its curve never runs through the words below.
    static constexpr float ARCH_WIDTH = 760, ARCH_HEIGHT = COVER_TOP + COVER_HEIGHT + DETAILS_GAP / 2 - 8,
                           ARCH_RADIUS = 380;
    /// The title, the status and the description take this much below the cover.
    static constexpr float DETAILS_HEIGHT = 386;
    static constexpr float PROGRESS_TOP = -(COVER_TOP + COVER_HEIGHT + DETAILS_GAP + DETAILS_HEIGHT);
    static constexpr float REFERENCE_HEIGHT = 1920;
    /// The cover's height on a canvas `canvasHeight` tall (1080 wide): a taller phone gives most of
    /// its extra height to the cover, up to 40 % more, and the rest to the gap above the progress,
    /// which keeps to the page's foot; the page does not end in an empty band.
    static float CoverHeightFor(float canvasHeight);

    void Awake() override;
    void LateUpdate() override;
    Task<> InitStrings();
    Task<> SetBookContent(std::shared_ptr<Book> book);
    void OnChapterInfoAvailable();
    Task<> OnPlayBookButton();
    Task<bool> CheckVersion();
    bool IsTicketRequired() const;
    Task<> PlayBook();
    static void OnMissingTicketsDialogHandler(int option, const std::any& data);
    void OnBookMarkValueChanged(bool value);
    void ResetBook();
    void OnResetBookDecision(int option, const std::any& data);
    void ResetChapter();

    // ---- the rewarded ad before play ----
    void RequestAd();
    void RequestAdResultHandler(int option, const std::any& data);
    Task<> ShowSemiSkippableAdDialog();
    Task<> OnFreeGiftDialogHandler(int option, std::any data);
    static void MissingGemsHandler(int option, const std::any& data);
    void PlayAd();
    void AdRewardHandler(bool completed);
    void AdFinishedHandler(bool completed);
    void RewardCompleteHandler(int option, const std::any& data);
    /// "You got 7 gems!": the first positive field of a reward, with its picture's name; tickets are not told.
    static std::string RewardMessage(const Economy::RewardStruct& reward, std::string* picture);

    bool IsPlaying() const { return myPlaying; }
    /// Tests: the press chain ended without playing.
    void RestorePlayButtonForTest() { RestorePlayButton(); }

private:
    Routine WaitForAdCompleteCor();
    Task<> ShowMissingGems();
    Task<> ShowMissingTickets();
    void RestorePlayButton();
    /// The chain of a play press runs once at a time: a second press while it awaits is ignored.
    bool myPlaying = false;
    bool mySkipping = false;
};

class BookSummaryMenu : public Menu {
public:
    BookSummaryMenu() { myId = "BookSummaryMenu"; }
    BookSummaryMenu(const BookSummaryMenu&) = default;

    Ref<BookSummaryWidget> myBookSummaryWidget;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
};

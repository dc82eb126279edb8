#pragma once
// The end of a chapter: hands the player's outfit and the lovers over to the book's progress, marks
// the chapter complete, reveals and credits the chapter rewards cell by cell, offers a rewarded ad
// whose rewards are previewed and credited only when earned, and offers the main menu and, while
// the book has a further chapter, the next one for a ticket.

#include "engine/core/Routine.h"
#include "menus/Menu.h"
#include "online/economy/Economy.h"

#include <memory>
#include <string>
#include <vector>

class Book;
class PlaySound;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class StateAnimator;
class Text;
} // namespace ui

/// One animated reward cell: dots count up, then the amount ticks from 0 to its value.
class RewardItem : public Component {
public:
    std::vector<Ref<ui::Text>> myDots;
    std::vector<Ref<ui::Text>> myRewardAmount;
    Ref<ui::Image> myImage;
    Ref<PlaySound> myCoinSound;
    int myCount = 0;

    void Awake() override { Init(); }
    void Init();
    void SetDotCount(int count);
    void ShowReward(int count);
    void SetRewardDisplay(int value);
    bool IsDone() const { return myIsDone; }

private:
    Routine Perform();
    bool myIsDone = false;
};

class EndMenu : public Menu {
public:
    static constexpr float INTRA_REWARD_DELAY = 0.2f;
    /// Seconds between attempts to read the chapter records when a read failed, and how many reads
    /// are made before the screen gives up and offers only the way back.
    static constexpr float CHAPTER_INFO_RETRY = 2.f;
    static constexpr int CHAPTER_INFO_READS = 5;

    EndMenu() { myId = "EndMenu"; }
    EndMenu(const EndMenu&) = default;

    Ref<ui::Text> myTitleText, myRewardText;
    Ref<ui::Image> myBackground;
    Ref<ui::Text> myContinueText;
    Ref<Object> myRewardPanel;
    Ref<RewardItem> myRewardGems, myRewardStyleTokens, myRewardRomantic, myRewardEmpathetic, myRewardBold,
        myRewardBrash;
    Ref<ui::Button> myMainMenuButton, myNextChapterButton, myWatchAdButton;
    std::string myRewardSound = "SFX/UI/Reward";
    Ref<ui::StateAnimator> myAnimator;
    float myFadeSpeed = 0.2f;
    float myFadeDelay = 1;
    bool myOpened = false;
    float myBackgroundAlpha = 0;
    std::shared_ptr<Book> myBook;
    std::string myEarnedText, myAdText;
    bool myAdComplete = false;
    std::string myTitle = "CHAPTER COMPLETE";
    bool myEarnedReward = false;
    Economy::RewardStruct myRewards;
    bool myAllowButtonPress = true;
    bool debugAd = true;

    void Awake() override;
    void Update() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuPushed() override {}
    void MenuPopped() override {}
    void MenuEnd() override;

    void GoToMainMenu();
    void GoToNextChapter() { GoToNextChapterTask().Detach(); }
    Task<> GoToNextChapterTask();
    void WatchAdButtonPressed();
    void OnAdReward(bool rewarded);
    void OnAdComplete(bool completed);
    void OnMissingTicketConfirm(int option, const std::any& data);
    void OnBookReady(std::shared_ptr<Book> book);
    void EnableNextChapterButton();
    void DeactivateRewards();
    void SetContinueAlpha(float alpha);

    /// Whether the chapter rewards were paid (once the chapter records were read).
    bool RewardsPaid() const { return myRewardsPaid; }

protected:
    /// The "System" key of the title that a subclass shows instead of the default.
    std::string myTitleKey;
    Task<> BeginEnd();
    /// The chapter records never came: nothing is paid or advanced; a message and the main-menu button.
    Task<> ShowChapterUnfinished();
    Routine DoMenuAnimations();
    Routine ShowRewards(Economy::RewardStruct rewards);
    Routine FadeContinueText(float target);
    /// The current scene's chapter number.
    int ChapterNumber() const;

private:
    bool myRewardsPaid = false;
    bool myAdPressed = false;
};

class ChapterEndMenu : public EndMenu {
public:
    void MenuBegin(const std::any& data, OnClose onClose) override;
};

class StoryEndMenu : public EndMenu {
public:
    void MenuBegin(const std::any& data, OnClose onClose) override;
};

#pragma once
// The screen on which the player picks a character's look from a carousel of ready-made records:
// left and right step through them with a two-part slide (a still of the old look slides out while
// the one character is rebuilt behind it and slides in), three chips set the pronoun, an optional
// field names the character, and Begin or Customize close the screen with a copy of the chosen
// record. Dragging over the preview spins the character. It works on a character that already exists
// in the scene's character subsystem and rebuilds it in place.

#include "character/CustomizationRecords.h"
#include "character/human/HumanAsset.h"
#include "customization/appearance/AppearanceElements.h"
#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "foundation/archives/HumanConfig.h"
#include "menus/Menu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIPointerListener;
namespace gfx {
class Camera;
class RenderTexture;
} // namespace gfx
namespace ui {
class Button;
class InputField;
class RawImage;
class RectTransform;
class Text;
} // namespace ui

class CharacterWizard : public Menu, public CharacterWizardRecords {
public:
    /// Shared between the capture routine and the apply task.
    struct BoolObject {
        bool value = false;
    };

    static constexpr float SPIN_SCALAR = 6000;
    static constexpr float SPIN_DRAG = 10;
    static constexpr float SWAP_TIME = 0.3f;
    static constexpr int NAME_LENGTH = 12;

    Ref<Object> myMenuTitleObject;
    Ref<Object> myNameTitleObject;
    Ref<ui::InputField> myNameInputField;
    Ref<ChipToggle> mySheHerPronounButton, myHeHimPronounButton, myTheyThemPronounButton;
    Ref<ui::Button> myCustomizeButton, myBeginButton, myLeftButton, myRightButton;
    std::shared_ptr<HumanAsset> myHuman;
    std::vector<std::shared_ptr<HumanConfig>> myPremadeHumanConfigs;
    Ref<Object> myCameraObject;
    Ref<gfx::Camera> myHumanSwapCamera;
    Ref<ui::RectTransform> myHumanSwapImageParent;
    Ref<ui::RawImage> myHumanSwapRawImage;
    /// The camera's picture at the back of the screen, so that the screen covers whatever lies below it.
    Ref<ui::RawImage> myHumanRawImage;
    Ref<UIPointerListener> myPreviewEventListener;
    Curve myHumanImageSwapCurve = Curve::EaseInOut(0, 0, 1, 1);
    Curve myHumanSwapCurve = Curve::EaseInOut(0, 0, 1, 1);
    std::string myPlayerTitle = "CHOOSE YOUR APPEARANCE";
    std::string myLoverTitle = "CHOOSE THEIR APPEARANCE";

    static void Describe(Type<CharacterWizard>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    std::any GetOnCloseObject() override;

    void SelectConfig(int index, bool right);
    Task<> ApplyChangesToHuman(bool right);
    void SetButtonsEnabled(bool enabled);
    /// A screen that has no character to edit keeps only its Begin button, so that it can be left.
    void LeaveAWayOut();
    void SubmitCustomizationChoiceAnalytics(const std::string& choice);
    void OnLeftButtonClicked();
    void OnRightButtonClicked();
    void OnBeginButtonClicked();
    void OnCustomizeButtonClicked();
    void OnPronounChipClicked(EPronoun pronoun);
    void OnNameValueChanged(const std::string& text);
    void OnPreviewPointerDown();
    void OnPreviewPointerUp();

    // ---- read by tests and the screenshot tool ----
    const std::vector<std::shared_ptr<HumanConfig>>& Carousel() const { return myHumanConfigs; }
    int ConfigNum() const { return myConfigNum; }
    bool IsSetUp() const { return mySetUp; }
    bool IsApplying() const { return myApplying > 0; }
    float SpinVelocity() const { return mySpinVelocity; }
    const std::optional<OpenData>& GetOpenData() const { return myOpenData; }

private:
    Task<> SetupHumanThings(int opening);
    Routine TakeScreenshotCor(std::shared_ptr<BoolObject> flag);
    void StartHumanImageSwapAnimation(bool start, bool right);
    void StartHumanSwapAnimation(bool start, bool right);
    Routine HumanImageSwap(bool right);
    Routine HumanSwap(bool right);
    Task<> FetchTitles();
    void ShowPronoun(EPronoun pronoun);
    Ref<gfx::Camera> HumanCamera() const;
    Ref<Human> EditedHuman() const { return myHuman ? myHuman->Value() : Ref<Human>(); }

    std::optional<OpenData> myOpenData;
    CloseData myCloseData;
    bool myIsTouching = false;
    Vec2 myTouchPositionLastFrame{0};
    float mySpinVelocity = 0;
    Ref<Object> myHumanTransform;
    std::vector<std::shared_ptr<HumanConfig>> myHumanConfigs;
    std::shared_ptr<HumanConfig> myInitialConfig;
    int myConfigNum = 0;
    bool myHasModifiedName = false;
    RoutineHandle myHumanImageSwapAnimation, myHumanSwapAnimation;
    bool myHumanImageSwapRunning = false, myHumanSwapRunning = false;
    std::shared_ptr<gfx::RenderTexture> myRenderTexture, myHumanTexture;
    int myOpening = 0;    // which opening a set-up or apply belongs to; closing moves it on
    bool mySetUp = false; // the carousel and the character are ready
    int myApplying = 0;   // applies in flight
};

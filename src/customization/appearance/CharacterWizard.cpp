/*
 * Lets the user step through a carousel of ready-made looks on one live character, spin it, name
 * it and pick its pronoun. MenuBegin shows the screen with its controls off and starts
 * SetupHumanThings, which waits for the character, builds myHumanConfigs and selects the first
 * entry. Each selection runs ApplyChangesToHuman: it photographs the old look, slides that picture
 * out, rebuilds the character and slides it in. These coroutines outlive single frames, so they
 * compare myOpening after waits, and myApplying counts the rebuilds under way.
 */
#include "customization/appearance/CharacterWizard.h"

#include "character/human/Human.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Extensions.h"
#include "foundation/utils/Utils.h"
#include "menus/Widgets.h"
#include "online/services/OnlineAnalytics.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"

#include <algorithm>
#include <cmath>

namespace {

using PreviewPlacement::PARKING_PLACE;
// The camera stands 1.681 above the parking place and 5 back along z; SetupHumanThings gives it
// the identity rotation there.
constexpr Vec3 CAMERA_PLACE = PARKING_PLACE + Vec3(0, 1.681f, -5);

} // namespace

void CharacterWizard::Describe(Type<CharacterWizard>& type) {
    type.Streamed("myMenuTitleObject", &CharacterWizard::myMenuTitleObject)
        .Streamed("myNameTitleObject", &CharacterWizard::myNameTitleObject)
        .Streamed("myNameInputField", &CharacterWizard::myNameInputField)
        .Streamed("mySheHerPronounButton", &CharacterWizard::mySheHerPronounButton)
        .Streamed("myHeHimPronounButton", &CharacterWizard::myHeHimPronounButton)
        .Streamed("myTheyThemPronounButton", &CharacterWizard::myTheyThemPronounButton)
        .Streamed("myCustomizeButton", &CharacterWizard::myCustomizeButton)
        .Streamed("myBeginButton", &CharacterWizard::myBeginButton)
        .Streamed("myLeftButton", &CharacterWizard::myLeftButton)
        .Streamed("myRightButton", &CharacterWizard::myRightButton)
        .Streamed("myHuman", &CharacterWizard::myHuman)
        .Streamed("myCameraObject", &CharacterWizard::myCameraObject)
        .Streamed("myHumanSwapCamera", &CharacterWizard::myHumanSwapCamera)
        .Streamed("myHumanSwapImageParent", &CharacterWizard::myHumanSwapImageParent)
        .Streamed("myHumanSwapRawImage", &CharacterWizard::myHumanSwapRawImage)
        .Streamed("myHumanRawImage", &CharacterWizard::myHumanRawImage)
        .Streamed("myPreviewEventListener", &CharacterWizard::myPreviewEventListener);
}

void CharacterWizard::Awake() {
    if (myPreviewEventListener) {
        myPreviewEventListener->OnPointerDownEvent.Add([this] { OnPreviewPointerDown(); });
        myPreviewEventListener->OnPointerUpEvent.Add([this] { OnPreviewPointerUp(); });
    }
    if (myNameInputField) myNameInputField->onValueChanged.Add([this](std::string text) { OnNameValueChanged(text); });
    const std::pair<Ref<ChipToggle>*, EPronoun> chips[] = {{&mySheHerPronounButton, EPronoun::Female},
                                                           {&myHeHimPronounButton, EPronoun::Male},
                                                           {&myTheyThemPronounButton, EPronoun::Nonbinary}};
    for (auto [chip, pronoun] : chips)
        if (*chip && (*chip)->Button())
            (*chip)->Button()->onClick.Add([this, p = pronoun] { OnPronounChipClicked(p); });
    if (myBeginButton) myBeginButton->onClick.Add([this] { OnBeginButtonClicked(); });
    if (myCustomizeButton) myCustomizeButton->onClick.Add([this] { OnCustomizeButtonClicked(); });
    if (myLeftButton) myLeftButton->onClick.Add([this] { OnLeftButtonClicked(); });
    if (myRightButton) myRightButton->onClick.Add([this] { OnRightButtonClicked(); });
    FetchTitles().Detach();
}

// The titles may arrive after the menu has opened. They are therefore stored for later openings
// and also written to the title at once if opening data is present. An empty result leaves the
// title the member already had.
Task<> CharacterWizard::FetchTitles() {
    auto player = LocalizationManager::GetValue("System", "ChooseYourAppearance");
    auto lover = LocalizationManager::GetValue("System", "ChooseTheirAppearance");
    std::string playerTitle = co_await std::move(player);
    std::string loverTitle = co_await std::move(lover);
    if (!playerTitle.empty()) myPlayerTitle = playerTitle;
    if (!loverTitle.empty()) myLoverTitle = loverTitle;
    if (myOpenData && myMenuTitleObject)
        if (auto text = myMenuTitleObject->GetComponent<ui::Text>())
            text->SetText(myOpenData->isPlayer ? myPlayerTitle : myLoverTitle);
}

Ref<gfx::Camera> CharacterWizard::HumanCamera() const {
    return myCameraObject ? myCameraObject->GetComponent<gfx::Camera>() : Ref<gfx::Camera>();
}

// MenuBegin's SetActive(true) leads here, so both textures exist before the first still is taken.
// They take the screen size of this moment and keep it until the next enabling; max(1, ...) keeps
// a zero-sized screen from asking for an empty texture.
void CharacterWizard::OnEnable() {
    const int w = std::max(1, device::Screen::Width()), h = std::max(1, device::Screen::Height());
    myRenderTexture = std::make_shared<gfx::RenderTexture>(w, h, true);
    if (myHumanSwapCamera) myHumanSwapCamera->SetTarget(myRenderTexture);
    if (myHumanSwapRawImage) myHumanSwapRawImage->SetTexture(myRenderTexture);
    // A camera straight to the screen would lie under every canvas, the library's among them.
    if (myHumanRawImage) {
        myHumanTexture = std::make_shared<gfx::RenderTexture>(w, h, true);
        if (Ref<gfx::Camera> camera = HumanCamera()) camera->SetTarget(myHumanTexture);
        myHumanRawImage->SetTexture(myHumanTexture);
    }
}

// Cameras and images let go of the textures before the last references here are dropped. The human
// camera is reset under the same myHumanRawImage test that redirected it in OnEnable.
void CharacterWizard::OnDisable() {
    if (myHumanSwapCamera) myHumanSwapCamera->SetTarget(nullptr);
    if (myHumanSwapRawImage) myHumanSwapRawImage->SetTexture(nullptr);
    if (myHumanRawImage) {
        if (Ref<gfx::Camera> camera = HumanCamera()) camera->SetTarget(nullptr);
        myHumanRawImage->SetTexture(nullptr);
    }
    myRenderTexture.reset();
    myHumanTexture.reset();
}

void CharacterWizard::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    const OpenData* open = std::any_cast<OpenData>(&data);
    if (!open) {
        Log::Error("CharacterWizard", "MenuBegin", "an opening data object is required for this menu");
        return;
    }
    myOpenData = *open;
    if (myCustomizeButton) myCustomizeButton->GetObject().SetActive(myOpenData->enableCustomizeButton);
    if (myMenuTitleObject)
        if (auto text = myMenuTitleObject->GetComponent<ui::Text>())
            text->SetText(myOpenData->isPlayer ? myPlayerTitle : myLoverTitle);
    if (myNameTitleObject) myNameTitleObject->SetActive(myOpenData->enableChangingName);
    if (myNameInputField) myNameInputField->GetObject().SetActive(myOpenData->enableChangingName);
    myConfigNum = 0;
    // mySetUp stays false until the carousel is filled. Until then the arrows do nothing, and
    // MenuEnd does not check in a character this opening never took.
    mySetUp = false;
    myHasModifiedName = false;
    // The object must be active before the set-up starts, because the slides are started, and the
    // still is taken, only while it is active in the hierarchy.
    GetObject().SetActive(true);
    // Nothing steps until the character stands and the carousel is made.
    SetButtonsEnabled(false);
    SetupHumanThings(++myOpening).Detach();
}

Task<> CharacterWizard::SetupHumanThings(int opening) {
    const std::string id = myOpenData->humanId;
    // Without the scene's characters, or without the record asked for, nothing will ever come to
    // edit: the screen says so in the log and keeps only its Begin button, so that it can be left.
    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (!subhuman) {
        Log::Error("CharacterWizard", "SetupHumanThings", "Subhuman is null!");
        LeaveAWayOut();
        co_return;
    }
    if (!subhuman->HumanConfigExists(id)) {
        Log::Error("CharacterWizard", "SetupHumanThings",
                   "CharacterWizard requires a human matching the requested Id to already be initialized!");
        LeaveAWayOut();
        co_return;
    }
    // The record may be cached before its character is built: wait for the character itself.
    while (!subhuman->HumanInstanceExists(id)) {
        co_await Delay(0.02);
        if (opening != myOpening) co_return;
        // The subsystem is fetched again after each wait, since the scene that owns it may have
        // gone in the meantime.
        if (!(subhuman = Subhuman::Instance())) {
            Log::Error("CharacterWizard", "SetupHumanThings", "Subhuman is null!");
            LeaveAWayOut();
            co_return;
        }
    }
    Ref<Human> human = subhuman->GetHuman(id);
    if (myHuman) myHuman->SetValue(human);
    myHumanTransform = human->ObjectRef();

    // A copy, so that a second opening in the same scene starts from the screen's own list again.
    auto keep = [](const std::vector<std::shared_ptr<HumanConfig>>& list) {
        std::vector<std::shared_ptr<HumanConfig>> out;
        for (auto& config : list)
            if (config) out.push_back(config);
        return out;
    };
    myHumanConfigs = myOpenData->overrideConfigs ? keep(*myOpenData->overrideConfigs) : decltype(myHumanConfigs){};
    bool shuffle = myOpenData->overrideConfigs ? myOpenData->shuffleOverrideConfigs : true;
    // The screen's own list steps in when no override was given or when nothing usable was left in
    // it, and it is shuffled whatever shuffleOverrideConfigs says.
    if (myHumanConfigs.empty()) {
        myHumanConfigs = keep(myPremadeHumanConfigs);
        shuffle = true;
    }
    if (shuffle) Extensions::ShuffleInPlace(myHumanConfigs);
    myInitialConfig = myOpenData->initialConfig;
    // Inserted after the shuffle, so that the initial record is always entry 0, the one selected
    // below.
    if (myInitialConfig) myHumanConfigs.insert(myHumanConfigs.begin(), myInitialConfig);
    if (myHumanConfigs.empty()) {
        Log::Error("CharacterWizard", "SetupHumanThings", "there is no character record to choose from");
        co_return;
    }
    mySetUp = true;
    SelectConfig(0, true);
    PreviewPlacement::Park(human);
    if (myCameraObject) {
        myCameraObject->SetPositionAndRotation(CAMERA_PLACE, Quat(1, 0, 0, 0));
        // The screen's canvas scales its children; what the camera carries keeps its metres.
        myCameraObject->SetLocalScale(Vec3(1));
        // With a local scale of 1 the world scale is the parents' alone, and its inverse cancels
        // it. Under a canvas scaled to 0.5 the camera gets a local scale of 2, which makes 1 in
        // the world.
        Vec3 world = myCameraObject->LossyScale();
        myCameraObject->SetLocalScale({1 / world.x, 1 / world.y, 1 / world.z});
    }
}

// The index must already lie within the list; the arrow handlers wrap it. The chips change at
// once, while the rebuild goes on detached, and right only chooses the direction of the slides.
void CharacterWizard::SelectConfig(int index, bool right) {
    if (myHumanConfigs.empty()) return;
    myConfigNum = index;
    ShowPronoun(myHumanConfigs[size_t(index)]->Pronoun);
    ApplyChangesToHuman(right).Detach();
}

void CharacterWizard::ShowPronoun(EPronoun pronoun) {
    if (mySheHerPronounButton) mySheHerPronounButton->SetSelected(pronoun == EPronoun::Female);
    if (myHeHimPronounButton) myHeHimPronounButton->SetSelected(pronoun == EPronoun::Male);
    if (myTheyThemPronounButton) myTheyThemPronounButton->SetSelected(pronoun == EPronoun::Nonbinary);
}

void CharacterWizard::OnLeftButtonClicked() {
    if (!mySetUp) return;
    int count = int(myHumanConfigs.size());
    // In C++ the remainder of a negative number is negative, hence the added count. From entry 0
    // of 5, -1 % 5 is -1, plus 5 is 4, and the last entry comes up.
    SelectConfig(((myConfigNum - 1) % count + count) % count, false);
}

void CharacterWizard::OnRightButtonClicked() {
    if (!mySetUp) return;
    SelectConfig((myConfigNum + 1) % int(myHumanConfigs.size()), true);
}

Task<> CharacterWizard::ApplyChangesToHuman(bool right) {
    // Opening, record and id are taken once here, because an arrow press or a new opening can
    // change the members while this coroutine waits.
    const int opening = myOpening;
    std::shared_ptr<HumanConfig> record = myHumanConfigs[size_t(myConfigNum)];
    const std::string id = myOpenData->humanId;
    ++myApplying;
    // The destructor lowers the count on every way out, including the early returns, and it runs
    // after the test of myApplying at the end of the body.
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{myApplying};
    SetButtonsEnabled(false);

    // One still of the outgoing look slides out while the one character is rebuilt behind it.
    if (myHumanSwapCamera && GetObject().ActiveInHierarchy()) {
        // The flag is shared, so it stays valid for whichever of the two coroutines ends last.
        auto flag = std::make_shared<BoolObject>();
        StartRoutine(TakeScreenshotCor(flag));
        // A hidden screen stops its routines: then there is no still to wait for.
        while (!flag->value && GetObject().ActiveInHierarchy()) co_await Delay(0.02);
    }
    if (myHumanSwapRawImage) myHumanSwapRawImage->GetObject().SetActive(true);
    StartHumanImageSwapAnimation(true, right);

    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (subhuman) subhuman->CheckinHuman(id);
    // The still covers the gap during this wait. The character is checked in before the rebuild
    // and checked out after it, and its own slide starts only once the new look is ready.
    if (Ref<Human> human = EditedHuman()) co_await human->Modify(record);
    if (opening != myOpening) co_return; // closed meanwhile: the character stays put away
    if (subhuman) subhuman->CheckoutHuman(id);
    StartHumanSwapAnimation(true, right);
    if (myHumanSwapRawImage) myHumanSwapRawImage->GetObject().SetActive(false);

    Ref<Human> human = EditedHuman();
    // Where names cannot be changed, the record's own name is used as it stands. Otherwise a look
    // brings a localized name found by its record id, except the initial record, which keeps its
    // stored name. A name the user typed is left alone.
    if (human && !myOpenData->enableChangingName) {
        human->SetName(record->Name);
    } else if (human && !myHasModifiedName) {
        std::string name = record->Name;
        if (record != myInitialConfig) {
            auto [key, value] = co_await LocalizationManager::GetKeyValue("HumanNames", record->Id);
            name = value;
        }
        // The lookup above may take time, so both conditions are tested again: the menu may have
        // closed, or a name may have been typed, and neither may be overwritten by a late result.
        if (opening != myOpening || myHasModifiedName) co_return;
        if (myNameInputField) myNameInputField->SetTextWithoutNotify(name);
        if ((human = EditedHuman())) human->SetName(name);
    }
    // This rebuild still counts itself, so 1 means no other is running. If two overlap, the first
    // to finish sees 2 and leaves the controls off.
    if (opening == myOpening && myApplying == 1) SetButtonsEnabled(true);
}

// MenuBegin has switched every control off, so Begin is switched on again for the cases in which
// set-up cannot go on.
void CharacterWizard::LeaveAWayOut() {
    if (myBeginButton) myBeginButton->SetInteractable(true);
}

void CharacterWizard::SetButtonsEnabled(bool enabled) {
    for (auto* button : {&myLeftButton, &myRightButton, &myCustomizeButton, &myBeginButton})
        if (*button) (*button)->SetInteractable(enabled);
    if (myNameInputField) myNameInputField->SetInteractable(enabled);
    // A chip tapped during a rebuild would be overwritten by the record's pronoun at its end.
    for (auto* chip : {&mySheHerPronounButton, &myHeHimPronounButton, &myTheyThemPronounButton})
        if (*chip && (*chip)->Button()) (*chip)->Button()->SetInteractable(enabled);
}

// The swap camera is on for a single frame, long enough to draw the old look into myRenderTexture.
// Once it is off, the texture keeps that picture while the character changes.
Routine CharacterWizard::TakeScreenshotCor(std::shared_ptr<BoolObject> flag) {
    if (myHumanSwapCamera) myHumanSwapCamera->SetEnabled(true);
    co_await NextFrame{};
    if (myHumanSwapCamera) myHumanSwapCamera->SetEnabled(false);
    flag->value = true;
}

// Passing false for start only stops a running slide. A stopped routine never reaches the line
// that clears its running flag, so the flag is cleared here.
void CharacterWizard::StartHumanImageSwapAnimation(bool start, bool right) {
    if (myHumanImageSwapRunning) {
        StopRoutine(myHumanImageSwapAnimation);
        myHumanImageSwapRunning = false;
    }
    if (start && GetObject().ActiveInHierarchy()) myHumanImageSwapAnimation = StartRoutine(HumanImageSwap(right));
}

void CharacterWizard::StartHumanSwapAnimation(bool start, bool right) {
    if (myHumanSwapRunning) {
        StopRoutine(myHumanSwapAnimation);
        myHumanSwapRunning = false;
    }
    if (start && GetObject().ActiveInHierarchy()) myHumanSwapAnimation = StartRoutine(HumanSwap(right));
}

Routine CharacterWizard::HumanImageSwap(bool right) {
    myHumanImageSwapRunning = true;
    // Going right, the picture leaves to the left, from 0 to -1080; going left, it ends at 1080.
    // The curve gets the elapsed share of SWAP_TIME, so half the time evaluates it at 0.5.
    const Vec2 from{0, 0}, to{right ? -1080.f : 1080.f, 0};
    for (float t = 0; t < SWAP_TIME; t += Clock::DeltaTime()) {
        if (myHumanSwapImageParent)
            myHumanSwapImageParent->SetAnchoredPosition(
                from + (to - from) * myHumanImageSwapCurve.Evaluate(std::clamp(t / SWAP_TIME, 0.f, 1.f)));
        co_await NextFrame{};
    }
    // The loop ends on the first frame at or past SWAP_TIME without drawing it, so the exact end
    // position is set here.
    if (myHumanSwapImageParent) myHumanSwapImageParent->SetAnchoredPosition(to);
    myHumanImageSwapRunning = false;
}

Routine CharacterWizard::HumanSwap(bool right) {
    myHumanSwapRunning = true;
    // The character enters from the side opposite to the picture's exit: going right, it starts
    // one unit towards positive x and moves to the parking place, so both slides run the same way.
    const Vec3 from = PARKING_PLACE + Vec3(right ? 1 : -1, 0, 0), to = PARKING_PLACE;
    for (float t = 0; t < SWAP_TIME; t += Clock::DeltaTime()) {
        if (myHumanTransform)
            myHumanTransform->SetPosition(from +
                                          (to - from) * myHumanSwapCurve.Evaluate(std::clamp(t / SWAP_TIME, 0.f, 1.f)));
        co_await NextFrame{};
    }
    if (myHumanTransform) myHumanTransform->SetPosition(to);
    myHumanSwapRunning = false;
}

void CharacterWizard::Update() {
    if (!myHumanTransform) return;
    float dt = Clock::DeltaTime();
    if (myIsTouching) {
        Vec2 pointer = device::Input::PointerPosition();
        float width = float(std::max(1, device::Screen::Width()));
        // The speed comes from this frame's movement as a share of the screen width. On a screen
        // 1000 wide, 100 to the right gives 0.1 times SPIN_SCALAR, and a finger held still gives
        // 0.
        mySpinVelocity = Utils::Remap(pointer.x - myTouchPositionLastFrame.x, -width, width, -1, 1) * SPIN_SCALAR;
        myTouchPositionLastFrame = pointer;
    }
    if (std::fabs(mySpinVelocity) >= 0.01f) {
        Vec3 euler = myHumanTransform->EulerAngles();
        euler.y -= mySpinVelocity * dt;
        myHumanTransform->SetEulerAngles(euler);
    }
    // The speed loses a share of itself each frame: with dt * SPIN_DRAG at 0.25, a speed of 2
    // becomes 1.5. The clamp makes a very long frame stop the spin instead of reversing it.
    mySpinVelocity = std::lerp(mySpinVelocity, 0.f, std::clamp(dt * SPIN_DRAG, 0.f, 1.f));
}

void CharacterWizard::OnPreviewPointerDown() {
    myIsTouching = true;
    // Starting from the present position keeps the distance to the previous touch from counting as
    // movement in the next Update.
    myTouchPositionLastFrame = device::Input::PointerPosition();
}

// mySpinVelocity is left as it is, so the character coasts on until the drag in Update slows it
// down.
void CharacterWizard::OnPreviewPointerUp() { myIsTouching = false; }

void CharacterWizard::OnPronounChipClicked(EPronoun pronoun) {
    if (Ref<Human> human = EditedHuman()) human->SetPronoun(pronoun);
    ShowPronoun(pronoun);
}

void CharacterWizard::OnNameValueChanged(const std::string& text) {
    // Once a name is typed, later looks no longer replace it; emptying the field lets the next
    // look bring its own name again.
    myHasModifiedName = !text.empty();
    std::string clean = Utils::StringSanitiser(text, NAME_LENGTH);
    // The cleaned text goes back without a notification, which would otherwise call this handler
    // again.
    if (myNameInputField) myNameInputField->SetTextWithoutNotify(clean);
    if (Ref<Human> human = EditedHuman()) human->SetName(clean);
}

void CharacterWizard::OnBeginButtonClicked() {
    myCloseData.closeContext = ECloseContext::Begin;
    // Sent before Close, so that the pronoun is read while the character is still being edited.
    SubmitCustomizationChoiceAnalytics("Begin");
    Close();
}

void CharacterWizard::OnCustomizeButtonClicked() {
    myCloseData.closeContext = ECloseContext::Customize;
    SubmitCustomizationChoiceAnalytics("Customize");
    Close();
}

void CharacterWizard::SubmitCustomizationChoiceAnalytics(const std::string& choice) {
    AnalyticsParameters parameters;
    SceneInfo scene = SceneLoader::CurrentSceneInfo();
    // The scene's parameters are added only when a series is known; series "A" and book "1" give
    // the content id "A1". Without a character the pronoun is reported as Male.
    if (!scene.series.empty()) {
        parameters.emplace_back("content_id", scene.series + scene.book);
        parameters.emplace_back("current_chapter", scene.chapter);
        parameters.emplace_back("current_scene", scene.scene);
    }
    parameters.emplace_back("character_type", myOpenData && myOpenData->isPlayer ? "Player" : "Lover");
    Ref<Human> human = EditedHuman();
    parameters.emplace_back("pronoun_choice", PronounName(human ? human->Pronoun() : EPronoun::Male));
    parameters.emplace_back("choice", choice);
    if (auto analytics = OnlineAnalytics::Instance()) analytics->LogEvent("customization_choice", &parameters);
}

void CharacterWizard::MenuEnd() {
    GetObject().SetActive(false);
    // The character is fetched before anything is given back, since its animator still has to be
    // reset below.
    Ref<Human> human = EditedHuman();
    ++myOpening; // a set-up still waiting gives up, a rebuild still running leaves the character alone
    if (mySetUp) {
        PreviewPlacement::ResetAnimator(human);
        if (Ref<Subhuman> subhuman = Subhuman::Instance()) subhuman->CheckinHuman(myOpenData->humanId);
    }
    Menu::MenuEnd();
}

std::any CharacterWizard::GetOnCloseObject() {
    Ref<Human> human = EditedHuman();
    // The record is copied when the closing data is asked for, so it includes the pronoun and name
    // set on the character by then. Without a character it is null.
    myCloseData.humanConfig = human ? human->GetActiveConfigCopy() : nullptr;
    return myCloseData;
}

/*
 * Holds the small behaviours that menu screens attach to their objects: press scaling, label
 * tints, price layout, progress bars, rising icons, two-state icon buttons and swipes. They work
 * independently of one another. Motion advances by the frame's delta time, either in Update or in
 * a routine that resumes once a frame. The input handlers settle their own state and then report
 * through events, leaving the consequences to the listeners. The static helpers at the end prepare
 * canvases and toggles and look up character indices.
 */
#include "menus/Widgets.h"

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Utf8.h"
#include "menus/Theme.h"

#include <algorithm>
#include <cmath>

// ================================================================================ ButtonEnhancer

void ButtonEnhancer::Start() {
    myButton = GetComponent<ui::Button>();
    // Update rebuilds the scale from this stored value every frame, so rounding never accumulates,
    // but a scale set elsewhere after Start is overwritten.
    myOrigScale = GetObject().LocalScale();
    // 1.73 is roughly the length of (1, 1, 1), so a uniform scale of 2 gives about 2 and the
    // button grows in proportion to its own size.
    myRelativeDelta = glm::length(myOrigScale) / 1.73f;
}

void ButtonEnhancer::Update() {
    float dt = Clock::DeltaTime();
    // The delta grows by one per second while pressed, up to MAX_SCALE_DELTA, and shrinks at the
    // same rate down to 0. A short tap therefore turns back from wherever it got to, without a
    // jump.
    if (myState == State::PRESSED) myScaleDelta = std::min(MAX_SCALE_DELTA, myScaleDelta + dt);
    else myScaleDelta = std::max(0.f, myScaleDelta - dt);
    GetObject().SetLocalScale(myOrigScale + Vec3(myScaleDelta * myRelativeDelta));
}

// ================================================================================ ButtonEx

void ButtonEx::Awake() {
    ui::Button::Awake();
    // A text assigned beforehand is kept; the search only fills a gap.
    if (!myText) myText = GetObject().GetComponentInChildren<ui::Text>(true);
}

void ButtonEx::OnEnable() {
    ui::Button::OnEnable();
    Paint();
}

void ButtonEx::SetInteractable(bool value) {
    ui::Button::SetInteractable(value);
    // Has to follow the base call, because Paint reads Interactable() to choose the colour.
    Paint();
}

void ButtonEx::Paint() {
    if (myText) myText->SetColor(Interactable() ? myTextNormalColor : myTextDisabledColor);
}

// ================================================================================ ButtonWithPrice

void ButtonWithPrice::SetPrice(int price) {
    if (!myPriceText) {
        Log::Error("ButtonWithPrice", "SetPrice", "myPriceText is null");
        return;
    }
    myPriceText->SetText(std::to_string(price));
    // A hidden button starts no routine here; OnEnable starts one when the button is shown, so the
    // new price is still laid out.
    if (GetObject().ActiveInHierarchy()) StartRoutine(RefreshLayout());
}

void ButtonWithPrice::OnEnable() { StartRoutine(RefreshLayout()); }

Routine ButtonWithPrice::RefreshLayout() {
    // Waiting a frame lets the rebuild see everything that changed in the frame that set the
    // price.
    co_await NextFrame{};
    if (auto rect = GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuild(*rect);
}

// ================================================================================ PriceTag

void PriceTag::Update() {
    if (!myCostField) return;
    // Each character adds 11 units to a base of 100, so "1200" gives 144. Code points are counted
    // and not bytes, or a sign such as the euro would count three times.
    float width = 11.f * float(utf8::CodePoints(myCostField->GetText())) + 100.f;
    for (auto& r : myScaledImages)
        if (r) r->SetSizeWithCurrentAnchors(0, width);
}

// ================================================================================ ProgressBar

void ProgressBar::SetProgress(float value) {
    // Setting both values alike also ends a running animation, since Update returns when they are
    // equal.
    myProgress = myTargetProgress = value;
    if (myProgressImage) myProgressImage->SetFillAmount(myProgress);
}

void ProgressBar::AnimateProgress(float value) {
    myTargetProgress = value;
    // The start is what the bar shows now, so a new target in mid-animation continues from there
    // without a jump.
    myOriginalProgress = myProgress;
}

void ProgressBar::Update() {
    if (!myProgressImage || myTargetProgress == myProgress) return;
    // The extra 0.01 prevents a division by zero when myFillTime is 0, and the cap keeps a long
    // frame to one whole fill. With a fill time of 0.99 and frames of 0.1, t is 0.1, so going from
    // 0.2 to 0.7 moves 0.05 a frame.
    float t = std::min(1.f, Clock::DeltaTime() / (myFillTime + 0.01f));
    // Each step covers its share of the way from start to target and stops at the target, so the bar
    // always arrives (a step that overshot the last 0.01 would otherwise run on for ever).
    float step = (myTargetProgress - myOriginalProgress) * t;
    if (myTargetProgress > myProgress) myProgress = std::min(myTargetProgress, myProgress + std::fabs(step));
    else myProgress = std::max(myTargetProgress, myProgress - std::fabs(step));
    // Close to the target the two values are made exactly equal, which is what the test at the top
    // needs to stop the updates.
    if (step == 0 || std::fabs(std::fabs(myTargetProgress) - std::fabs(myProgress)) < 0.01f)
        myProgress = myTargetProgress;
    myProgressImage->SetFillAmount(myProgress);
}

// ================================================================================ FadingIcon

void FadingIcon::SetText(const std::string& text) {
    for (auto& r : myRectElements)
        if (r)
            if (auto t = r->GetObject().GetComponent<ui::Text>()) t->SetText(text);
}

void FadingIcon::SetImage(ui::SpritePtr sprite) {
    for (auto& r : myRectElements)
        if (r)
            if (auto i = r->GetObject().GetComponent<ui::Image>()) i->SetSprite(sprite);
}

void FadingIcon::Popin() {
    for (auto& r : myRectElements)
        if (r) {
            myPosition = r->AnchoredPosition();
            // Zero size keeps the elements from flashing up at their old size before the routine's
            // first step.
            r->SetSizeDelta({0, 0});
        }
    GetObject().SetActive(true);
    // Popin only prepares the icon; after this delay Defer starts PopIn, the routine that plays
    // the animation.
    Invoke([this] { Defer(); }, 0.1f);
}

void FadingIcon::Defer() { StartRoutine(PopIn()); }

Routine FadingIcon::PopIn() {
    auto group = GetComponent<ui::CanvasGroup>();
    float s = 0, y = 0;
    while (s < 3.14f) {
        // The curve overshoots and settles: at s = 1.57 it gives 1.5 times myMaxSize, and near
        // 3.14 the sine fades out and leaves myMaxSize.
        float size = myMaxSize * (std::sin(s) + s / 3.14f);
        float dt = Clock::DeltaTime();
        y += dt * myRiseSpeed;
        s += dt * myPopInSpeed;
        for (auto& r : myRectElements)
            if (r) {
                r->SetSizeDelta({size, size});
                r->SetAnchoredPosition({r->AnchoredPosition().x, myPosition.y + y});
            }
        co_await EndOfFrame{};
    }
    float start = y;
    while (y < 100) {
        // Opacity falls from 1 at the height reached so far to 0 at a rise of 100: with start at
        // 40, a y of 70 gives 0.5. An icon that has already risen 100 skips the loop, so the
        // divisor is never 0 here.
        if (group) group->SetAlpha(1 - (y - start) / (100 - start));
        y += Clock::DeltaTime() * myRiseSpeed;
        for (auto& r : myRectElements)
            if (r) r->SetAnchoredPosition({r->AnchoredPosition().x, myPosition.y + y});
        co_await EndOfFrame{};
    }
    // The icon serves once: its object is destroyed at the end, so each showing needs a new one.
    Object::Destroy(ObjectRef());
}

// ================================================================================ icon buttons

void HamburgerButton::SetHamburgerTexture() {
    if (myImage) myImage->SetSprite(myHamburgerTexture);
    myMode = eMode::HAMBURGER;
}

void HamburgerButton::SetBackTexture() {
    if (myImage) myImage->SetSprite(myBackTexture);
    myMode = eMode::NOT_HAMBURGER;
}

void HamburgerButton::OnPointerClick(ui::PointerEvent&) {
    // A click leaves picture and mode alone; they change only through the two setters above.
    if (myMode == eMode::NOT_HAMBURGER) BackOnClick.Invoke();
    else HamburgerOnClick.Invoke();
}

void InventoryButton::SetOpenTexture() {
    if (myImage) myImage->SetSprite(myOpenTexture);
    myMode = eMode::INVENTORY_OPEN;
}

void InventoryButton::SetCloseTexture() {
    if (myImage) myImage->SetSprite(myCloseTexture);
    myMode = eMode::INVENTORY_CLOSE;
}

void InventoryButton::OnPointerClick(ui::PointerEvent&) {
    // Unlike the hamburger button, this one flips itself, and does so before OnClick, so listeners
    // find the new mode already set.
    if (myMode == eMode::INVENTORY_CLOSE) SetOpenTexture();
    else SetCloseTexture();
    OnClick.Invoke();
}

// ================================================================================ UIPointerListener

void UIPointerListener::OnPointerDown(ui::PointerEvent&) {
    OnPointerDownEvent.Invoke();
    myDownPosition = device::Input::PointerPosition();
}

UIPointerListener::ESwipeDirection UIPointerListener::Direction(Vec2 d, bool* dragged) {
    // Movement beyond 0.1 on either axis counts as a drag, a separate test from the swipe
    // threshold: a drag can be too short to be a swipe and still be reported.
    bool moved = !(std::fabs(d.x) <= 0.1f && std::fabs(d.y) <= 0.1f);
    if (dragged) *dragged = moved;
    if (!moved) return ESwipeDirection::None;
    ESwipeDirection dir = ESwipeDirection::None;
    if (std::fabs(d.x) >= SWIPE_THRESHOLD) dir = d.x >= 0 ? ESwipeDirection::Right : ESwipeDirection::Left;
    // Tested after the horizontal axis and overwriting it, so a diagonal that passes the threshold
    // on both axes counts as Up or Down.
    if (std::fabs(d.y) >= SWIPE_THRESHOLD) dir = d.y >= 0 ? ESwipeDirection::Up : ESwipeDirection::Down;
    return dir;
}

void UIPointerListener::OnPointerUp(ui::PointerEvent&) {
    // Computed before the events, so a listener to OnPointerUpEvent already sees the current
    // myDragged. OnSwipe follows last, and only when there is a direction.
    ESwipeDirection dir = Direction(device::Input::PointerPosition() - myDownPosition, &myDragged);
    OnPointerUpEvent.Invoke();
    if (dir != ESwipeDirection::None) OnSwipe.Invoke(dir);
}

// ================================================================================ Widgets

Ref<ui::Canvas> Widgets::CheckCanvas(Object& object) {
    // An existing canvas is reused, so a second call finds the one that the first call made.
    if (auto c = object.GetComponentInChildren<ui::Canvas>(true)) return c;
    auto holder = Object::Create("Canvas", object.SelfRef());
    holder->SetLayer(layers::UI);
    auto canvas = holder->AddComponent<ui::Canvas>();
    // Below 0, so canvases with a sorting order of 0 draw over this one.
    canvas->SetSortingOrder(-1);
    holder->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    return canvas;
}

void Widgets::TickMark(Object& toggle) {
    Ref<Object> check = toggle.FindDeep("Check");
    if (!check) return;
    ui::Builder mark(check, theme::Look());
    // Inside the frame's edge, with the frame's rounding less the edge.
    mark.Stretch(3, 3, 3, 3);
    // The 13 is the toggle box's radius of 16 less its edge of 3, both set in theme::Look(); a
    // change there has to be repeated here.
    if (auto image = check->GetComponent<ui::Image>())
        ui::ApplyBox(*image, theme::Vertical(theme::GILT_TOP, theme::GILT_BOTTOM, 13));
    // Without a parent rectangle the theme's toggle size of 56 is used, which makes the tick 56 *
    // 0.75 = 42.
    float size = mark.Rect().ParentRect() ? mark.Rect().ParentRect()->Size().y : 56;
    mark.Icon("check", size * 0.75f, theme::INK).Stretch();
}

int Widgets::IndexIn(const std::string& id, std::vector<std::string>& ids, bool lovers) {
    // The list is replaced before the search, so id must not refer to an element of ids. "None"
    // takes index 0, and the scene's characters follow from 1.
    ids = {"None"};
    // The hook may be unset or return no scene; the list then holds just "None".
    if (SceneCharacterIds)
        if (std::optional<std::vector<std::string>> scene = SceneCharacterIds(lovers))
            ids.insert(ids.end(), scene->begin(), scene->end());
    auto it = std::find(ids.begin(), ids.end(), id);
    // An unknown id gives 0, the same as "None". With a scene of "a" and "b", "b" gives 2.
    return it == ids.end() ? 0 : int(it - ids.begin());
}

int Widgets::GetHumanIndex(const std::string& humanId) {
    std::vector<std::string> ids;
    return IndexIn(humanId, ids, false);
}

int Widgets::GetHumanIndex(const std::string& humanId, std::vector<std::string>& ids) {
    return IndexIn(humanId, ids, false);
}

int Widgets::GetLoverIndex(const std::string& loverId, std::vector<std::string>& ids) {
    return IndexIn(loverId, ids, true);
}

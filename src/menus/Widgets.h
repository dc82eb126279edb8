#pragma once
// Small interface components of the screens: a press-and-hold growth for buttons, a button that
// colours its label by its state, a price button, a price tag that widens with its text, an animated
// fill bar, a floating icon that pops in, rises and fades, the HUD's two-state icon buttons, a pointer
// listener that reports taps and swipes, and the canvas that story widgets draw into.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/events/EventHandlers.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace ui

class ButtonEnhancer : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
public:
    static constexpr float MAX_SCALE_DELTA = 0.08f;
    enum class State { PRESSED = 0, NOT_PRESSED = 1 };

    void Start() override;
    void Update() override;
    void OnPointerDown(ui::PointerEvent&) override { myState = State::PRESSED; }
    void OnPointerUp(ui::PointerEvent&) override { myState = State::NOT_PRESSED; }
    State CurrentState() const { return myState; }

private:
    State myState = State::NOT_PRESSED;
    Ref<ui::Button> myButton;
    Vec3 myOrigScale{1};
    float myRelativeDelta = 0;
    float myScaleDelta = 0;
};

/// A button whose label takes one colour while interactable and another while not.
class ButtonEx : public ui::Button {
public:
    Color myTextNormalColor = Color::White();
    Color myTextDisabledColor = Color::White();
    Ref<ui::Text> myText;

    void SetInteractable(bool value);
    void Awake() override;
    void OnEnable() override;

private:
    void Paint();
};

class ButtonWithPrice : public Component {
public:
    Ref<ui::Text> myPriceText;
    void SetPrice(int price);
    void OnEnable() override;

private:
    Routine RefreshLayout();
};

/// Widens its images with the number of characters of the price: 11 per character plus 100.
class PriceTag : public Component {
public:
    std::vector<Ref<ui::RectTransform>> myScaledImages;
    Ref<ui::Text> myCostField;
    void Update() override;
};

/// A bar that fills to a fraction, at once or over `myFillTime` seconds.
class ProgressBar : public Component {
public:
    Ref<ui::Image> myProgressImage;
    float myFillTime = 1;
    float myProgress = 0;
    float myTargetProgress = 0;
    float myOriginalProgress = 0;

    void SetProgress(float value);
    void AnimateProgress(float value);
    void Start() override { myOriginalProgress = myProgress; }
    void Update() override;
};

/// An icon that pops in with an overshoot, rises and fades out, then destroys itself.
class FadingIcon : public Component {
public:
    std::vector<Ref<ui::RectTransform>> myRectElements;
    float myPopInSpeed = 10;
    float myMaxSize = 30;
    float myRiseSpeed = 100;
    Vec2 myPosition{0};

    float MaxSize() const { return myMaxSize; }
    void SetMaxSize(float size) { myMaxSize = size; }
    void SetText(const std::string& text);
    void SetImage(ui::SpritePtr sprite);
    void Popin();

private:
    void Defer();
    Routine PopIn();
};

class HamburgerButton : public Component, public ui::IPointerClickHandler {
public:
    enum class eMode { HAMBURGER = 0, NOT_HAMBURGER = 1 };
    ui::SpritePtr myHamburgerTexture, myBackTexture;
    Ref<ui::Image> myImage;
    Signal<> HamburgerOnClick;
    Signal<> BackOnClick;

    void SetHamburgerTexture();
    void SetBackTexture();
    eMode Mode() const { return myMode; }
    void OnPointerClick(ui::PointerEvent&) override;

private:
    eMode myMode = eMode::HAMBURGER;
};

class InventoryButton : public Component, public ui::IPointerClickHandler {
public:
    enum class eMode { INVENTORY_OPEN = 0, INVENTORY_CLOSE = 1 };
    ui::SpritePtr myOpenTexture, myCloseTexture;
    Ref<ui::Image> myImage;
    Signal<> OnClick;

    void SetOpenTexture();
    void SetCloseTexture();
    eMode Mode() const { return myMode; }
    void OnPointerClick(ui::PointerEvent&) override;

private:
    eMode myMode = eMode::INVENTORY_CLOSE;
};

/// Reports presses, releases and swipes on its element.
class UIPointerListener : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
public:
    enum class ESwipeDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    static constexpr float SWIPE_THRESHOLD = 5.0f;

    Event<> OnPointerDownEvent;
    Event<> OnPointerUpEvent;
    Event<ESwipeDirection> OnSwipe;
    bool Dragged() const { return myDragged; }

    void OnPointerDown(ui::PointerEvent& e) override;
    void OnPointerUp(ui::PointerEvent& e) override;
    /// The direction of a release at `delta` (screen pixels) from the press.
    static ESwipeDirection Direction(Vec2 delta, bool* dragged);

private:
    Vec2 myDownPosition{0};
    bool myDragged = false;
};

class Widgets {
public:
    enum class WhichOutfit { LAST_OUTFIT = 0, CURRENT_OUTFIT = 1 };
    /// The first canvas in the object's hierarchy, or a new overlay canvas "Canvas" under it
    /// (reference 1080x1920, expand, sorting order -1).
    static Ref<ui::Canvas> CheckCanvas(Object& object);
    /// Makes a toggle's "on" mark a gilt box filling its frame with an ink tick, so that a ticked box
    /// reads as ticked at a glance.
    static void TickMark(Object& toggle);

    /// The position of a character's id in "None" followed by the scene's character ids; 0 when it
    /// is not there or the scene has no characters. The second form also hands out the list.
    static int GetHumanIndex(const std::string& humanId);
    static int GetHumanIndex(const std::string& humanId, std::vector<std::string>& ids);
    /// The same over the scene's lovers.
    static int GetLoverIndex(const std::string& loverId, std::vector<std::string>& ids);

    /// The ids of the current scene's characters (or of its lovers), none while the scene has no
    /// character subsystem; the scene player connects it.
    static inline std::function<std::optional<std::vector<std::string>>(bool lovers)> SceneCharacterIds;

private:
    static int IndexIn(const std::string& id, std::vector<std::string>& ids, bool lovers);
};

#pragma once
// Base of the controls: whether it takes input (its own flag and every CanvasGroup above), the
// state it shows (normal, highlighted, pressed, disabled) as a tint of its target graphic, and the
// press feedback of a quick scale down and back.

#include "engine/ui/events/EventHandlers.h"

namespace ui {

class Graphic;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct Tints {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.86f, 0.86f, 0.86f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        bool operator==(const Tints&) const = default;
    };

    bool Interactable() const { return myInteractable; }
    void SetInteractable(bool on);
    /// Interactable, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    State CurrentState() const;

    const Ref<Graphic>& TargetGraphic() const { return myTarget; }
    void SetTargetGraphic(Ref<Graphic> g);
    /// Off by default: screens built to the theme colour their controls themselves.
    void SetTints(const Tints& tints, bool enabled = true);
    /// The scale while pressed (1 for none) and the time to reach it.
    void SetPressScale(float scale, float seconds = 0.08f);

    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Refresh();
    bool myInteractable = true;
    bool myHovered = false;
    bool myPressed = false;
    Ref<Graphic> myTarget;
    Tints myTints;
    bool myTinting = false;
    float myPressScale = 1;
    float myPressSeconds = 0.08f;
    int myTween = 0;
    Vec3 myRestScale{1};
};

} // namespace ui

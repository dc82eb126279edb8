#pragma once
// An on/off control. Its graphic (a check mark, a selection ring) shows while on. In a group, turning
// one on turns the others off; the group may allow none to be on. Setting the value from code
// raises onValueChanged only when the value really changes; SetIsOnWithoutNotify never does.

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

#include <vector>

namespace ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool IsOn() const { return myIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    const Ref<Graphic>& Checkmark() const { return myCheckmark; }
    void SetCheckmark(Ref<Graphic> g);
    const Ref<ToggleGroup>& Group() const { return myGroup; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEvent& e) override;
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();
    bool myIsOn = false;
    Ref<Graphic> myCheckmark;
    Ref<ToggleGroup> myGroup;
};

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return myAllowSwitchOff; }
    void SetAllowSwitchOff(bool on) { myAllowSwitchOff = on; }
    /// The toggles that are on.
    std::vector<Ref<Toggle>> ActiveToggles() const;
    /// Turns every toggle off (only when switching off is allowed, unless forced).
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void TurnedOn(Toggle& t, bool notify);
    std::vector<Ref<Toggle>> myToggles;
    bool myAllowSwitchOff = false;
};

} // namespace ui

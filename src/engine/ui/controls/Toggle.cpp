/*
 * Keeps an on/off state, shows it through a checkmark and lets a group make toggles exclusive.
 * Clicks and the value setters meet in Set, which stores the state, has the group switch the
 * others off and then raises the signal. The group writes its members' state directly, so that
 * path skips Set and its keep-one test. SetGroup, Awake and OnDestroy keep the group's list up to
 * date.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/ui/drawing/Graphic.h"

#include <algorithm>

namespace ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == myIsOn) return;
    // The last one on in a group that must keep one stays on.
    if (!on && myGroup && !myGroup->AllowSwitchOff() && myGroup->ActiveToggles().size() <= 1 && notify) {
        // A toggle that is on but has not joined the group's list can still turn off.
        bool mine = false;
        for (auto& t : myGroup->ActiveToggles()) mine = mine || t.Get() == this;
        if (mine) return;
    }
    myIsOn = on;
    ShowCheckmark();
    if (on && myGroup) myGroup->TurnedOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetCheckmark(Ref<Graphic> g) {
    myCheckmark = std::move(g);
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = myCheckmark.Get()) g->GetObject().SetActive(myIsOn);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (myGroup == group) return;
    if (ToggleGroup* old = myGroup.Get()) old->Unregister(*this);
    myGroup = std::move(group);
    if (ToggleGroup* g = myGroup.Get()) {
        g->Register(*this);
        // A toggle that joins while on wins: the others go off without a signal.
        if (myIsOn) g->TurnedOn(*this, false);
    }
}

void Toggle::Awake() {
    // A clone carries the group reference; it still has to join the group's list.
    if (ToggleGroup* g = myGroup.Get()) g->Register(*this);
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = myGroup.Get()) g->Unregister(*this);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!myIsOn);
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (auto& t : myToggles)
        if (t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = myAllowSwitchOff;
    // While this flag is false, Set would refuse to turn the last toggle off when notifying.
    myAllowSwitchOff = true;
    auto toggles = myToggles; // a listener may join or leave the group
    for (const auto& t : toggles)
        if (t) t->Set(false, notify);
    myAllowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle& t) {
    Ref<Toggle> r = t.Self<Toggle>();
    if (std::find(myToggles.begin(), myToggles.end(), r) == myToggles.end()) myToggles.push_back(r);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(myToggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::TurnedOn(Toggle& on, bool notify) {
    // The copy keeps the loop valid if a listener changes myToggles. The others' listeners hear
    // false before the new toggle's hear true.
    auto toggles = myToggles;
    for (auto& t : toggles)
        if (t && t.Get() != &on && t->IsOn()) {
            t->myIsOn = false;
            t->ShowCheckmark();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

} // namespace ui

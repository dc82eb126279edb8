/*
 * Keeps three things in step: the panel's toggles, the shared FilterSettings and the chips on the
 * bar. Set-up runs as a detached coroutine that makes toggles from prefabs as translations arrive
 * and hooks them to a press handler. A press corrects the other toggles of its group silently,
 * then writes the outcome to the settings; closing the panel makes the settings notify, and a
 * listener held while the component is enabled rebuilds the chips. Having no choice is the ANY key
 * for style, -1 for rating and an empty list for colours and patterns.
 */
#include "customization/closet/CustomizationFiltering.h"

#include "customization/closet/FilterSettings.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/localization/LocalizationManager.h"

#include <algorithm>

// ---------------------------------------------------------------- toggle, chip, block

void ToggleX::Awake() {
    if (myToggle) myToggle->onValueChanged.Add([this](bool) { OnValueChanged.Invoke(*this); });
}

void ToggleX::SetLabel(const std::string& label) {
    if (myText) myText->SetText(label);
}

bool ToggleX::IsOn() const { return myToggle && myToggle->IsOn(); }

// Being silent is what lets the press handlers correct sibling toggles without each correction
// coming back as another press.
void ToggleX::SetIsOn(bool on) {
    if (myToggle) myToggle->SetIsOnWithoutNotify(on);
}

std::string ChipElement::Label() const { return myText ? myText->GetText() : std::string(); }

void ChipElement::SetLabel(const std::string& label) {
    if (myText) myText->SetText(label);
}

void FilteringWidget::Awake() {
    myParentRectTransform = GetComponentInParent<ui::RectTransform>(true);
    if (myHeaderButton) myHeaderButton->onClick.Add([this] { OnHeaderButtonPressed(); });
}

void FilteringWidget::OnHeaderButtonPressed() {
    if (!myBodyObject) return;
    myBodyObject->SetActive(!myBodyObject->ActiveSelf());
    if (myExpandedIndicatorImage)
        myExpandedIndicatorImage->SetSprite(myBodyObject->ActiveSelf() ? myCollapseSprite : myExpandSprite);
    if (myParentRectTransform) ui::LayoutRebuilder::ForceRebuild(*myParentRectTransform);
}

// ---------------------------------------------------------------- bar and panel

void CustomizationFiltering::Awake() {
    // Apply does the same as close: a press has already written its choice, and what remains is
    // the notification sent on closing.
    for (auto* button : {&myFilterBarButton, &myFilterPanelCloseButton, &myApplyFiltersButton})
        if (*button) (*button)->onClick.Add([this] { ToggleFilterPanel(); });
    if (myClearFiltersButton) myClearFiltersButton->onClick.Add([this] { OnClearFiltersClicked(); });
    SetUp().Detach();
}

Task<> CustomizationFiltering::SetUp() {
    myNoneTranslated = co_await LocalizationManager::GetValue("System", "NONE");
    if (myNoneTranslated.empty()) myNoneTranslated = "NONE";
    // These point at the lists the settings return by reference, not at copies, so a toggle made
    // after a later await is set from the selection as it stands then.
    const std::vector<std::string>* colors = myFilterSettings ? &myFilterSettings->ColorFilters() : nullptr;
    const std::vector<std::string>* patterns = myFilterSettings ? &myFilterSettings->PatternFilters() : nullptr;
    SetUpToggles("Style", FilterSettings::StyleKeys(), myRadioPrefab, myStyleToggleContainerObject, myStyleToggles,
                 myStyleKeyTranslationDict, nullptr, &CustomizationFiltering::OnStyleTogglePressed, nullptr)
        .Detach();
    SetUpRatingToggles();
    SetUpToggles("Color", FilterSettings::ColorKeys(), myTogglePrefab, myColorToggleContainerObject, myColorToggles,
                 myColorKeyTranslationDict, &myColorAnyToggle, &CustomizationFiltering::OnColorTogglePressed, colors)
        .Detach();
    SetUpToggles("Pattern", FilterSettings::PatternKeys(), myTogglePrefab, myPatternToggleContainerObject,
                 myPatternToggles, myPatternKeyTranslationDict, &myPatternAnyToggle,
                 &CustomizationFiltering::OnPatternTogglePressed, patterns)
        .Detach();
    // OnEnable may have built the chips before the NONE text arrived, so they are built again now.
    // Style, colour and pattern texts may still be loading, as the calls above are detached.
    OnFiltersUpdated();
}

// Fills one group, key by key. Without selected the group is single-choice and compares with the
// settings' style; with it, the keys in the list are on. The reference and pointer parameters are
// used across awaits, so what they refer to has to outlive the coroutine.
Task<> CustomizationFiltering::SetUpToggles(std::string group, const std::vector<std::string>& keys, Ref<Object> prefab,
                                            Ref<Object> container, std::vector<Ref<ToggleX>>& toggles,
                                            std::map<std::string, std::string>& texts, Ref<ToggleX>* any,
                                            void (CustomizationFiltering::*handler)(ToggleX&),
                                            const std::vector<std::string>* selected) {
    toggles.clear();
    texts.clear();
    for (const std::string& key : keys) {
        std::string text = co_await LocalizationManager::GetValue("System", key);
        if (text.empty()) text = key; // an untranslated key shows itself
        texts[key] = text;
        if (!prefab) continue;
        Ref<Object> made = Object::Instantiate(*prefab, container);
        made->SetName(group + key); // "ColorRED": what the toggle filters by
        made->SetActive(true);
        auto toggle = made->GetComponent<ToggleX>();
        if (!toggle) continue;
        toggles.push_back(toggle);
        toggle->OnValueChanged.Add([this, handler](ToggleX& t) { (this->*handler)(t); });
        bool on = false;
        if (!selected) // one selection: the style
            on = myFilterSettings && key == myFilterSettings->Style();
        else if (key == FilterSettings::ANY) on = selected->empty();
        else on = std::find(selected->begin(), selected->end(), key) != selected->end();
        if (any && key == FilterSettings::ANY) *any = toggle;
        toggle->SetIsOn(on);
        toggle->Key = key;
        toggle->SetLabel(ui::utf8::ToUpper(text));
    }
}

void CustomizationFiltering::SetUpRatingToggles() {
    const int rating = myFilterSettings ? myFilterSettings->Rating() : -1;
    auto hook = [this](const Ref<ToggleX>& t) {
        t->OnValueChanged.Add([this](ToggleX& pressed) { OnStyleRatingTogglePressed(pressed); });
    };
    if (myStyleRatingAnyToggle) {
        hook(myStyleRatingAnyToggle);
        myStyleRatingAnyToggle->SetIsOn(rating == -1);
        myStyleRatingAnyToggle->Key = "-1";
        myStyleRatingAnyToggle->GetObject().SetName("RatingANY");
    }
    // The position in the list decides the stars, and an empty slot still uses up its number: the
    // first slot is 5, and with the second empty the third is still 3.
    int stars = 5;
    for (auto& toggle : myStyleRatingToggles) {
        if (toggle) {
            hook(toggle);
            toggle->SetIsOn(stars == rating);
            toggle->Key = std::to_string(stars);
            toggle->GetObject().SetName("Rating" + toggle->Key);
        }
        --stars;
    }
}

void CustomizationFiltering::OnEnable() {
    if (myFilterSettings) myFiltersListener = myFilterSettings->AddListener([this] { OnFiltersUpdated(); });
    // Changes made while disabled went unheard, so the chips are rebuilt on return.
    OnFiltersUpdated();
}

void CustomizationFiltering::OnDisable() {
    if (myFilterSettings) myFilterSettings->RemoveListener(myFiltersListener);
}

void CustomizationFiltering::Update() {
    if (myStyleWidgetRectTransform) ui::LayoutRebuilder::ForceRebuild(*myStyleWidgetRectTransform);
}

void CustomizationFiltering::ToggleFilterPanel() {
    // The flag starts false and is never read back from the object, so the panel has to start
    // hidden for the first press to open it.
    myFilterPanelIsOpen = !myFilterPanelIsOpen;
    if (myFilterPanelObject) myFilterPanelObject->SetActive(myFilterPanelIsOpen);
    if (!myFilterPanelIsOpen && myFilterSettings) myFilterSettings->Invoke();
}

// Acts as a radio group. With the others switched off, anyOn comes down to whether the pressed
// toggle is on; switching off the active style, or ANY itself, therefore ends with ANY on.
void CustomizationFiltering::OnStyleTogglePressed(ToggleX& pressed) {
    bool anyOn = false;
    for (auto& t : myStyleToggles) {
        if (t.Get() != &pressed) t->SetIsOn(false);
        anyOn = anyOn || t->IsOn();
    }
    if (!myFilterSettings) return;
    if (anyOn) {
        myFilterSettings->SetStyle(pressed.Key);
        return;
    }
    for (auto& t : myStyleToggles)
        if (t->Key == FilterSettings::ANY) t->SetIsOn(true);
    myFilterSettings->SetStyle(FilterSettings::ANY);
}

// The any toggle lives outside the list, so pressing it leaves anyOn false and ends with it on and
// the rating at -1, even if the press had turned it off. Pressing the 3 toggle on clears the rest
// and sets 3.
void CustomizationFiltering::OnStyleRatingTogglePressed(ToggleX& pressed) {
    bool anyOn = false;
    for (auto& t : myStyleRatingToggles) {
        if (!t) continue;
        if (t.Get() != &pressed) t->SetIsOn(false);
        anyOn = anyOn || t->IsOn();
    }
    if (myStyleRatingAnyToggle && myStyleRatingAnyToggle.Get() != &pressed) myStyleRatingAnyToggle->SetIsOn(false);
    if (anyOn) {
        if (myStyleRatingAnyToggle) myStyleRatingAnyToggle->SetIsOn(false);
        // anyOn implies that a star toggle was pressed, so Key holds the digits that
        // SetUpRatingToggles gave it and std::stoi can parse them.
        if (myFilterSettings) myFilterSettings->SetRating(std::stoi(pressed.Key));
        return;
    }
    if (myStyleRatingAnyToggle) myStyleRatingAnyToggle->SetIsOn(true);
    if (myFilterSettings) myFilterSettings->SetRating(-1);
}

// Keeps the any toggle on exactly when no other toggle of the group is on. Pressing it clears the
// rest; switching off the last colour brings it back.
void CustomizationFiltering::PressMany(ToggleX& pressed, std::vector<Ref<ToggleX>>& toggles, const Ref<ToggleX>& any,
                                       bool colors) {
    if (any && any.Get() == &pressed)
        for (auto& t : toggles) t->SetIsOn(t->Key == FilterSettings::ANY);
    bool otherOn = false;
    for (auto& t : toggles) otherOn = otherOn || (t != any && t->IsOn());
    if (any) any->SetIsOn(!otherOn);
    if (!myFilterSettings) return;
    // The list is rebuilt from the toggles instead of edited, so it follows toggle order rather
    // than press order. ANY is not added: its meaning is the empty list.
    if (colors) myFilterSettings->ResetColorFilter();
    else myFilterSettings->ResetPatternFilter();
    for (auto& t : toggles) {
        if (t->Key == FilterSettings::ANY || !t->IsOn()) continue;
        if (colors) myFilterSettings->AddColorFilter(t->Key);
        else myFilterSettings->AddPatternFilter(t->Key);
    }
}

void CustomizationFiltering::OnColorTogglePressed(ToggleX& pressed) {
    PressMany(pressed, myColorToggles, myColorAnyToggle, true);
}

void CustomizationFiltering::OnPatternTogglePressed(ToggleX& pressed) {
    PressMany(pressed, myPatternToggles, myPatternAnyToggle, false);
}

void CustomizationFiltering::OnClearFiltersClicked() {
    for (auto& t : myStyleToggles) t->SetIsOn(t->Key == FilterSettings::ANY);
    if (myStyleRatingAnyToggle) myStyleRatingAnyToggle->SetIsOn(true);
    for (auto& t : myStyleRatingToggles)
        if (t) t->SetIsOn(false);
    for (auto* group : {&myColorToggles, &myPatternToggles})
        for (auto& t : *group) t->SetIsOn(t->Key == FilterSettings::ANY);
    if (myFilterSettings) myFilterSettings->ResetFilters();
}

std::string CustomizationFiltering::Translated(const std::map<std::string, std::string>& texts,
                                               const std::string& key) const {
    // Before the set-up has the translation, the key itself stands in.
    auto it = texts.find(key);
    return ui::utf8::ToUpper(it != texts.end() ? it->second : key);
}

void CustomizationFiltering::OnFiltersUpdated() {
    // Destroyed immediately, so that the old chips do not sit in the container beside the new
    // ones.
    for (auto& chip : myChipElements)
        if (chip) Object::Destroy(chip->ObjectRef(), DestroyMode::Immediate);
    myChipElements.clear();
    if (!myFilterSettings || !myChipElementPrefab) return;
    auto add = [this](const std::string& label) {
        Ref<Object> made = Object::Instantiate(*myChipElementPrefab, myChipContainerObject);
        made->SetActive(true);
        if (auto chip = made->GetComponent<ChipElement>()) {
            chip->SetLabel(label);
            myChipElements.push_back(chip);
        }
    };
    const FilterSettings& f = *myFilterSettings;
    if (f.Style() != FilterSettings::ANY) add(Translated(myStyleKeyTranslationDict, f.Style()));
    if (f.Rating() != -1) {
        std::string stars;
        for (int i = 0; i < f.Rating(); ++i) stars += "\u2605";
        add(stars);
    }
    for (auto& key : f.ColorFilters()) add(Translated(myColorKeyTranslationDict, key));
    for (auto& key : f.PatternFilters()) add(Translated(myPatternKeyTranslationDict, key));
    if (myChipElements.empty()) add(ui::utf8::ToUpper(myNoneTranslated));
}

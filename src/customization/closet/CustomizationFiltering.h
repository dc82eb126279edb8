#pragma once
// The closet's filter bar and panel: the chips of the active filters on the bar, and a panel of
// toggles for one style, one star rating, any colours and any patterns. Presses change the shared
// filter settings at once; the grids and the chips hear of it only when the panel closes.
// ToggleX is one toggle of the panel, ChipElement one chip of the bar, FilteringWidget a block of the
// panel that collapses under its header.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/drawing/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FilterSettings;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace ui

class ToggleX : public Component {
public:
    Event<ToggleX&> OnValueChanged;
    std::string Key;
    Ref<ui::Toggle> myToggle;
    Ref<ui::Text> myText;

    void Awake() override;
    void SetLabel(const std::string& label);
    bool IsOn() const;
    /// Without notification.
    void SetIsOn(bool on);
};

class ChipElement : public Component {
public:
    Ref<ui::Text> myText;
    std::string Label() const;
    void SetLabel(const std::string& label);
};

class FilteringWidget : public Component {
public:
    Ref<ui::Button> myHeaderButton;
    Ref<Object> myBodyObject;
    Ref<ui::Image> myExpandedIndicatorImage;
    ui::SpritePtr myCollapseSprite, myExpandSprite;

    void Awake() override;
    void OnHeaderButtonPressed();

private:
    Ref<ui::RectTransform> myParentRectTransform;
};

class CustomizationFiltering : public Component {
public:
    Ref<ui::Button> myFilterBarButton;
    Ref<Object> myChipContainerObject;
    Ref<Object> myChipElementPrefab;
    Ref<Object> myFilterPanelObject;
    Ref<ui::Button> myFilterPanelCloseButton;
    Ref<Object> myRadioPrefab;
    Ref<Object> myTogglePrefab;
    Ref<ui::Button> myClearFiltersButton, myApplyFiltersButton;
    Ref<ui::RectTransform> myStyleWidgetRectTransform;
    std::shared_ptr<FilterSettings> myFilterSettings;
    Ref<Object> myStyleToggleContainerObject;
    Ref<ToggleX> myStyleRatingAnyToggle;
    std::vector<Ref<ToggleX>> myStyleRatingToggles; // five stars first
    Ref<Object> myColorToggleContainerObject;
    Ref<Object> myPatternToggleContainerObject;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Task<> SetUp();
    bool FilterPanelIsOpen() const { return myFilterPanelIsOpen; }
    void ToggleFilterPanel();
    void OnClearFiltersClicked();
    void OnStyleTogglePressed(ToggleX& pressed);
    void OnStyleRatingTogglePressed(ToggleX& pressed);
    void OnColorTogglePressed(ToggleX& pressed);
    void OnPatternTogglePressed(ToggleX& pressed);
    void OnFiltersUpdated();

    const std::vector<Ref<ChipElement>>& Chips() const { return myChipElements; }
    const std::vector<Ref<ToggleX>>& StyleToggles() const { return myStyleToggles; }
    const std::vector<Ref<ToggleX>>& ColorToggles() const { return myColorToggles; }
    const std::vector<Ref<ToggleX>>& PatternToggles() const { return myPatternToggles; }

private:
    /// One group of many-choice toggles (colours or patterns), with its any toggle and texts.
    struct Group {
        std::vector<Ref<ToggleX>>* toggles;
        Ref<ToggleX>* any;
        std::map<std::string, std::string>* texts;
    };
    Task<> SetUpToggles(std::string group, const std::vector<std::string>& keys, Ref<Object> prefab,
                        Ref<Object> container, std::vector<Ref<ToggleX>>& toggles,
                        std::map<std::string, std::string>& texts, Ref<ToggleX>* any,
                        void (CustomizationFiltering::*handler)(ToggleX&), const std::vector<std::string>* selected);
    void SetUpRatingToggles();
    void PressMany(ToggleX& pressed, std::vector<Ref<ToggleX>>& toggles, const Ref<ToggleX>& any, bool colors);
    std::string Translated(const std::map<std::string, std::string>& texts, const std::string& key) const;

    std::vector<Ref<ChipElement>> myChipElements;
    bool myFilterPanelIsOpen = false;
    std::vector<Ref<ToggleX>> myStyleToggles;
    std::map<std::string, std::string> myStyleKeyTranslationDict;
    Ref<ToggleX> myColorAnyToggle;
    std::vector<Ref<ToggleX>> myColorToggles;
    std::map<std::string, std::string> myColorKeyTranslationDict;
    Ref<ToggleX> myPatternAnyToggle;
    std::vector<Ref<ToggleX>> myPatternToggles;
    std::map<std::string, std::string> myPatternKeyTranslationDict;
    std::string myNoneTranslated;
    int myFiltersListener = -1;
};

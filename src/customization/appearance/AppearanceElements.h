#pragma once
// The three small widgets of the appearance rows: HumanFeatureElement (one catalogue item with its
// icon for a head gender), ColorElement (a colour swatch) and ChipToggle (a two-state chip button, as
// the pronoun chips are). Elements hold their item and callback without owning them.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Task.h"
#include "foundation/assets/Loadable.h"

#include <functional>
#include <memory>

class ColorItem;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

class HumanFeatureElement : public Component {
public:
    using Callback = std::function<void(HumanFeatureElement&)>;

    Ref<ui::Button> myButton;
    Ref<ui::Image> myItemIconImage;
    Ref<Object> myOutlineObject;
    /// Names the item while it has no icon, so that a row of icon-less items can still be told apart.
    Ref<ui::Text> myCaption;

    static void Describe(Type<HumanFeatureElement>& type);
    void Awake() override;

    const std::shared_ptr<LoadableItem>& Item() const { return myItem; }
    EHumanPartGender Gender() const { return myGender; }
    void Init(std::shared_ptr<LoadableItem> item, Callback onSelected, EHumanPartGender gender);
    Task<> DisplayIcon();
    void SetSelected(bool selected);
    void OnButtonClicked();

private:
    std::shared_ptr<LoadableItem> myItem;
    Callback myOnSelected;
    EHumanPartGender myGender = EHumanPartGender::Feminine;
};

class ColorElement : public Component {
public:
    using Callback = std::function<void(ColorElement&)>;

    Ref<ui::Button> myButton;
    Ref<ui::Image> myItemIconImage;
    Ref<Object> myOutlineObject;

    static void Describe(Type<ColorElement>& type);
    void Awake() override;

    const std::shared_ptr<ColorItem>& Item() const { return myItem; }
    void Init(std::shared_ptr<ColorItem> item, Callback onSelected);
    void SetSelected(bool selected);
    void OnButtonClicked();

private:
    std::shared_ptr<ColorItem> myItem;
    Callback myOnSelected;
};

class ChipToggle : public Component {
public:
    struct Colors {
        Color backgroundColor{1, 1, 1, 1};
        Color textColor{0, 0, 0, 1};
    };

    Ref<ui::Button> myButton;
    Ref<ui::Image> myBackgroundImage;
    Ref<ui::Text> myText;
    Colors mySelectedColors;
    Colors myUnselectedColors;

    static void Describe(Type<ChipToggle>& type);
    void SetSelected(bool value);
    bool IsSelected() const { return mySelected; }
    const Ref<ui::Button>& Button() const { return myButton; }

private:
    bool mySelected = false;
};

#pragma once
// A choice among options, shown as its caption; tapping opens the list of options below it (over
// everything else on its canvas, with a blocker that closes it when tapped outside). Setting the
// value from code raises onValueChanged only on a real change.

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/drawing/Sprite.h"

#include <string>
#include <vector>

namespace ui {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct Option {
        std::string text;
        SpritePtr image;
    };
    /// How the open list looks; the theme fills it in.
    struct ListStyle {
        std::string font = "Inter";
        float fontSize = 36;
        Color panel{1, 1, 1, 1};
        Color text{0, 0, 0, 1};
        Color selected{0.9f, 0.9f, 0.9f, 1};
        float itemHeight = 100;
        float radius = 20;
        float edgeWidth = 0;
        Color edgeColor;
        float padding = 24;
        int maxVisible = 6;
    };
    Signal<int> onValueChanged;

    const std::vector<Option>& Options() const { return myOptions; }
    void SetOptions(std::vector<Option> options);
    void AddOption(std::string text);
    int Value() const { return myValue; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void SetCaption(Ref<Text> caption);
    void SetListStyle(const ListStyle& style) { myStyle = style; }

    bool IsOpen() const { return bool(myList); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEvent& e) override;
    void Awake() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void RefreshCaption();
    std::vector<Option> myOptions;
    int myValue = 0;
    Ref<Text> myCaption;
    ListStyle myStyle;
    Ref<Object> myList, myBlocker;
};

} // namespace ui

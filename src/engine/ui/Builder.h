#pragma once
// Builds screens in code. A Builder wraps an object; its calls make children with the usual
// components and answer a Builder for the child, so that building reads like the screen:
//
//   auto card = tile.Card().Column(GAP_SMALL);
//   myPicture = card.Image().Size(220, 220);
//   myTitle = card.Text(TITLE_SMALL, "Emerald Evening");
//
// Styles come from the theme the builder was given (or are passed in); the builder holds no look of
// its own. A Builder converts to a Ref of any component on its object.

#include "engine/core/Object.h"
#include "engine/ui/Theme.h"

#include <functional>
#include <string>
#include <string_view>

namespace ui {

class RectTransform;
class Text;
class Button;
class Toggle;
class Slider;
class InputField;
class Dropdown;
class ScrollRect;

class Builder {
public:
    Builder(Ref<Object> object, const Theme& theme);
    /// A new root canvas (with a 1080x1920 expand scaler) of the given sorting order, on layer "UI".
    static Builder Canvas(std::string name, const Theme& theme, int sortingOrder = 0);

    Object& Get() const { return *myObject; }
    const Ref<Object>& ObjectRef() const { return myObject; }
    RectTransform& Rect() const;
    const Theme& GetTheme() const { return *myTheme; }
    template <typename T>
    operator Ref<T>() const {
        return myObject->GetComponent<T>();
    }
    template <typename T>
    Ref<T> Component() const {
        return myObject->GetComponent<T>();
    }

    // ---- children ----
    /// An empty rectangle.
    Builder Node(std::string name = "Node") const;
    /// The theme's card: a filled, rounded box.
    Builder Card() const { return Box(myTheme->card, "Card"); }
    Builder Panel() const { return Box(myTheme->panel, "Panel"); }
    Builder Box(const BoxStyle& style, std::string name = "Box") const;
    /// A full-screen node kept inside the device's safe area; build the screen inside it.
    Builder Safe() const;
    /// A full-screen scrim that swallows taps, as under a dialog.
    Builder Scrim() const;
    Builder Image(SpritePtr sprite = nullptr, std::string name = "Image") const;
    Builder Text(const TextStyle& style, std::string_view text = {}) const;
    Builder Text(std::string_view text = {}) const { return Text(myTheme->body, text); }
    /// A glyph of the icon font by name ("ticket"), at a size and colour.
    Builder Icon(std::string_view name, float size, Color color) const;
    Builder Button(std::string_view label, std::function<void()> onClick = {}) const {
        return Button(myTheme->button, label, std::move(onClick));
    }
    Builder Button(const ButtonStyle& style, std::string_view label, std::function<void()> onClick = {}) const;
    Builder Toggle(std::string_view label, bool on = false) const;
    Builder Slider(float value = 0, float min = 0, float max = 1) const;
    Builder Input(std::string_view placeholder, std::string_view text = {}) const;
    Builder Dropdown(std::vector<std::string> options, int value = 0) const;
    /// A scroll view; the answer is its content, laid out as a column (or a row when horizontal).
    Builder Scroll(bool vertical = true, float spacing = -1) const;

    // ---- this object's layout ----
    /// Adds a column layout to this object (children stack downward) and answers this builder.
    Builder& Column(float spacing = -1, Anchor align = Anchor::UpperLeft);
    Builder& Row(float spacing = -1, Anchor align = Anchor::MiddleLeft);
    Builder& Grid(Vec2 cell, Vec2 spacing, int columns = 0);
    /// The column or row sizes its children from their preferred sizes (true) or leaves them (false).
    Builder& ControlChildren(bool width, bool height);
    Builder& ExpandChildren(bool width, bool height);
    Builder& Padding(const ui::Padding& p);
    Builder& Padding(float all) { return Padding(ui::Padding::All(all)); }
    /// Fits this object's size to its content's preferred size on the chosen axes.
    Builder& Fit(bool horizontal, bool vertical);

    // ---- this object's rectangle ----
    Builder& Size(float width, float height);
    Builder& Width(float width);
    Builder& Height(float height);
    /// Preferred (and minimum) size for a parent's layout; negative leaves an axis alone.
    Builder& Prefer(float width, float height);
    Builder& Flexible(float width, float height);
    Builder& Anchor(std::string_view preset);
    Builder& Anchor(ui::Anchor anchor);
    Builder& Position(float x, float y);
    Builder& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    Builder& Name(std::string name);
    Builder& Color(::Color c);
    Builder& Alpha(float a);
    Builder& Active(bool on);
    Builder& Layer(int layer);
    /// Clips children to this rectangle.
    Builder& Clip();
    /// Taken out of the parent's layout (pinned badges and overlays).
    Builder& Float();

private:
    Builder Child(std::string name) const;
    Ref<Object> myObject;
    const Theme* myTheme;
};

/// Applies a box style to an image.
void ApplyBox(class Image& image, const BoxStyle& style);
/// Applies a text style to a label.
void ApplyText(class Text& text, const TextStyle& style);

} // namespace ui

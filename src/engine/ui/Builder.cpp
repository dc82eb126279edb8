/*
 * Builds trees of UI objects in code: each Builder holds one object and a theme, and its calls
 * either hang a new child under that object or change the object itself. Creating calls return a
 * new Builder for the child (Scroll returns its inner content), while modifiers return the same
 * one, so a chain works on whatever was created last. The composite controls are put together from
 * these same steps: parts first, then the control component, which is wired to the parts, then its
 * starting value. The theme is kept as a pointer and must outlive the Builders that use it.
 */
#include "engine/ui/Builder.h"

#include "engine/core/Layers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/layout/SafeArea.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"

namespace ui {

void ApplyBox(class Image& image, const BoxStyle& style) {
    // With a gradient the base colour becomes white, and style.color goes in as the gradient's
    // first colour instead.
    image.SetColor(style.gradient == Image::GradientDir::None ? style.color : ::Color::White());
    if (style.gradient != Image::GradientDir::None) image.SetGradient(style.gradient, style.color, style.colorB);
    image.SetCornerRadius(style.radius);
    image.SetEdge(style.edgeWidth, style.edgeColor);
    image.SetShadow(style.shadow);
}

void ApplyText(class Text& text, const TextStyle& style) {
    // Starts from the text's current settings, so whatever a TextStyle does not carry stays as it
    // was.
    TextSettings s = text.Settings();
    s.font = style.font;
    s.size = style.size;
    s.color = style.color;
    s.bold = style.bold;
    s.italic = style.italic;
    s.upperCase = style.upperCase;
    s.characterSpacing = style.tracking;
    s.lineSpacing = style.lineSpacing;
    s.alignment = style.alignment;
    s.wrap = style.wrap;
    text.SetSettings(s);
}

Builder::Builder(Ref<Object> object, const Theme& theme) : myObject(std::move(object)), myTheme(&theme) {
    // Rect() dereferences this component without a check, so it has to exist from construction on.
    if (!myObject->GetComponent<RectTransform>()) myObject->AddComponent<RectTransform>();
}

Builder Builder::Canvas(std::string name, const Theme& theme, int sortingOrder) {
    auto o = Object::Create(std::move(name));
    // Child copies the layer from its parent, so setting it on the root hands it down to
    // everything built below.
    o->SetLayer(layers::UI);
    o->AddComponent<ui::Canvas>()->SetSortingOrder(sortingOrder);
    o->AddComponent<CanvasScaler>()->Apply();
    return Builder(o, theme);
}

RectTransform& Builder::Rect() const { return *myObject->GetComponent<RectTransform>(); }

Builder Builder::Child(std::string name) const {
    auto o = Object::Create(std::move(name), myObject);
    // Copied once, at creation; a later change of the parent's layer reaches this child only
    // through Layer, which is recursive.
    o->SetLayer(myObject->Layer());
    return Builder(o, *myTheme);
}

Builder Builder::Node(std::string name) const { return Child(std::move(name)); }

Builder Builder::Box(const BoxStyle& style, std::string name) const {
    Builder b = Child(std::move(name));
    ApplyBox(*b.myObject->AddComponent<class Image>(), style);
    return b;
}

Builder Builder::Safe() const {
    Builder b = Child("Safe Area");
    b.Stretch();
    b.myObject->AddComponent<SafeArea>();
    return b;
}

Builder Builder::Scrim() const {
    Builder b = Box(myTheme->scrim, "Scrim");
    // Float keeps a layout group on the parent from giving the scrim a slot, so it can cover the
    // parent instead of standing in line with its siblings.
    b.Stretch().Float();
    return b;
}

Builder Builder::Image(SpritePtr sprite, std::string name) const {
    Builder b = Child(std::move(name));
    auto img = b.myObject->AddComponent<class Image>();
    img->SetSprite(std::move(sprite));
    img->SetPreserveAspect(true);
    return b;
}

Builder Builder::Text(const TextStyle& style, std::string_view text) const {
    Builder b = Child("Text");
    auto t = b.myObject->AddComponent<class Text>();
    ApplyText(*t, style);
    t->SetText(std::string(text));
    // Text lets the pointer through, so a tap on a button's label reaches the button's own image.
    t->SetRaycastTarget(false);
    return b;
}

Builder Builder::Icon(std::string_view name, float size, ::Color color) const {
    TextStyle s;
    s.font = "MaterialDesignIcons";
    s.size = size;
    s.color = color;
    s.alignment = ui::Anchor::MiddleCenter;
    s.wrap = false;
    // An icon is a text child holding a glyph of the icon font. It is then renamed from "Text" to
    // the icon's name and given a square size.
    Builder b = Text(s, Fonts::Icon(name));
    b.Name(std::string(name)).Size(size, size);
    return b;
}

Builder Builder::Button(const ButtonStyle& style, std::string_view label, std::function<void()> onClick) const {
    Builder b = Box(style.box, "Button");
    auto button = b.myObject->AddComponent<class Button>();
    button->SetTargetGraphic(b.myObject->GetComponent<class Image>());
    button->SetPressScale(style.pressScale);
    // An empty std::function throws when called, so a button without a handler registers none.
    if (onClick) button->onClick.Add(std::move(onClick));
    b.Height(style.height).Prefer(-1, style.height);
    // An empty label makes no text child, which leaves the button free for other content such as
    // an Icon.
    if (!label.empty()) {
        TextStyle ls = style.label;
        Builder t = b.Text(ls, label);
        t.Stretch(style.padding.left, style.padding.bottom, style.padding.right, style.padding.top);
    }
    return b;
}

Builder Builder::Toggle(std::string_view label, bool on) const {
    const ToggleStyle& st = myTheme->toggle;
    Builder row = Child("Toggle");
    // Row turns on control of the children's sizes; turning it off again lets the box and the
    // label keep the sizes set below, while the row's width fits around them.
    row.Row(st.gap, ui::Anchor::MiddleLeft).ControlChildren(false, false).Fit(true, false);
    // The row is at least 100 high, however small the box: a size of 60 gives 100, a size of 140
    // gives 140.
    row.Height(std::max(100.f, st.size));
    // The row is the tap area; a clear image makes all of it hit.
    auto hit = row.myObject->AddComponent<class Image>();
    hit->SetColor(::Color::Clear());
    Builder box = row.Box(st.box, "Box").Size(st.size, st.size);
    // The check is inset by a fifth of the box on each side: a box of 50 leaves 10 all round and a
    // check of 30.
    Builder check = box.Box(st.check, "Check").Stretch(st.size * 0.2f, st.size * 0.2f, st.size * 0.2f, st.size * 0.2f);
    auto t = row.myObject->AddComponent<class Toggle>();
    t->SetTargetGraphic(box.myObject->GetComponent<class Image>());
    t->SetCheckmark(check.myObject->GetComponent<class Image>());
    t->SetIsOnWithoutNotify(on);
    if (!label.empty()) {
        TextStyle ls = st.label;
        ls.wrap = false;
        Builder l = row.Text(ls, label);
        // The row does not size its children, so the label's width is measured here, after its
        // style and text are set, with 4 units to spare: a text 120 wide gets 124.
        l.Size(l.Component<class Text>()->NativeSize().x + 4, st.size);
    }
    return row;
}

Builder Builder::Slider(float value, float min, float max) const {
    const SliderStyle& st = myTheme->slider;
    Builder root = Child("Slider");
    auto hit = root.myObject->AddComponent<class Image>();
    hit->SetColor(::Color::Clear());
    root.Height(st.height).Prefer(-1, st.height);
    Builder track = root.Box(st.track, "Track");
    track.Rect().SetAnchors({0, 0.5f}, {1, 0.5f});
    // The track is narrower than the slider by one knob, half at each end. With a slider of 400
    // and a knob of 40 it is 360 wide, so a knob centred on either end of the track still lies
    // within the slider.
    track.Rect().SetSizeDelta({-st.knobSize, st.trackHeight});
    Builder fill = track.Box(st.fill, "Fill");
    Builder area = root.Node("Handle Area");
    area.Rect().SetAnchors({0, 0}, {1, 1});
    // The same narrowing as the track's, so that the knob's travel and the track have the same
    // length.
    area.Rect().SetSizeDelta({-st.knobSize, 0});
    Builder knob = area.Box(st.knob, "Knob");
    // The height is relative to the handle area, which is as high as the slider. Where the knob's
    // anchors span that height, a slider of 100 and a knob of 40 give -60, and so a knob 40 high.
    knob.Rect().SetSizeDelta({st.knobSize, -(st.height - st.knobSize)});
    auto s = root.myObject->AddComponent<class Slider>();
    s->SetTargetGraphic(knob.myObject->GetComponent<class Image>());
    s->SetPressScale(1);
    s->SetFillRect(fill.myObject->GetComponent<RectTransform>());
    s->SetHandleRect(knob.myObject->GetComponent<RectTransform>());
    // The range goes in before the value, so that the value is taken against the caller's limits.
    s->SetRange(min, max);
    s->SetValueWithoutNotify(value);
    return root;
}

Builder Builder::Input(std::string_view placeholder, std::string_view text) const {
    const InputStyle& st = myTheme->input;
    Builder b = Box(st.box, "Input");
    b.Height(st.height).Prefer(-1, st.height);
    Builder area = b.Node("Text Area").Stretch(st.padding.left, st.padding.bottom, st.padding.right, st.padding.top);
    // The mask sits on the padded area, not on the box, so long unwrapped text is cut off at the
    // padding.
    area.Clip();
    // The styles are copied so that wrapping can be turned off here without changing the theme.
    TextStyle ps = st.placeholder;
    ps.wrap = false;
    Builder ph = area.Text(ps, placeholder).Stretch();
    TextStyle ts = st.text;
    ts.wrap = false;
    Builder tx = area.Text(ts, "").Stretch();
    auto f = b.myObject->AddComponent<InputField>();
    f->SetPressScale(1);
    f->SetTextComponent(tx.myObject->GetComponent<class Text>());
    f->SetPlaceholder(ph.myObject->GetComponent<class Text>());
    f->SetCaretColor(st.caret, st.selection);
    f->SetTextWithoutNotify(text);
    return b;
}

Builder Builder::Dropdown(std::vector<std::string> options, int value) const {
    const InputStyle& st = myTheme->dropdown;
    Builder b = Box(st.box, "Dropdown");
    b.Height(st.height).Prefer(-1, st.height);
    TextStyle ts = st.text;
    ts.wrap = false;
    // The right inset leaves room for the arrow: with a height of 100 and a padding of 20 the
    // caption ends 80 before the edge.
    Builder caption = b.Text(ts, "").Stretch(st.padding.left, 0, st.padding.right + st.height * 0.6f, 0);
    Builder arrow = b.Icon("chevron-down", st.text.size * 1.2f, st.text.color);
    arrow.Anchor("MiddleRight").Position(-st.padding.right, 0);
    // With the pivot on its right edge, the arrow's offset counts from that edge, which ends up
    // padding.right inside the box.
    arrow.Rect().SetPivot({1, 0.5f});
    auto d = b.myObject->AddComponent<class Dropdown>();
    d->SetPressScale(1);
    std::vector<Dropdown::Option> opts;
    opts.reserve(options.size());
    // The options were passed by value, so their strings can be moved out.
    for (auto& o : options) opts.push_back({std::move(o), nullptr});
    d->SetOptions(std::move(opts));
    d->SetCaption(caption.myObject->GetComponent<class Text>());
    // The value is an index into the options and shows in the caption, so both are set before it.
    d->SetValueWithoutNotify(value);
    Dropdown::ListStyle ls;
    // The open list takes its look from the theme's body text, panel and input selection; only the
    // row height follows the dropdown's own style.
    ls.font = myTheme->body.font;
    ls.fontSize = myTheme->body.size;
    ls.text = myTheme->body.color;
    ls.panel = myTheme->panel.color;
    ls.selected = myTheme->input.selection;
    ls.radius = myTheme->panel.radius;
    ls.edgeWidth = myTheme->panel.edgeWidth;
    ls.edgeColor = myTheme->panel.edgeColor;
    ls.itemHeight = st.height;
    d->SetListStyle(ls);
    return b;
}

Builder Builder::Scroll(bool vertical, float spacing) const {
    Builder view = Child("Scroll View");
    view.Stretch();
    auto hit = view.myObject->AddComponent<class Image>();
    // The clear image lets a drag start in the gaps between the items as well.
    hit->SetColor(::Color::Clear());
    view.Clip();
    Builder content = view.Node("Content");
    content.Rect().SetAnchorPreset(vertical ? "StretchTop" : "StretchLeft");
    content.Rect().SetSizeDelta({0, 0});
    if (vertical) {
        // ControlChildren finds the group that Column adds, so it must follow it. The fitted
        // height lets the content outgrow the view, which is what there is to scroll.
        content.Column(spacing).ControlChildren(true, true).Fit(false, true);
    } else {
        content.Rect().SetAnchorPreset("StretchLeft");
        // The pivot on the left edge keeps that edge in place while the fitted width grows to the
        // right.
        content.Rect().SetPivot({0, 0.5f});
        content.Row(spacing).ControlChildren(true, true).Fit(true, false);
    }
    auto s = view.myObject->AddComponent<ScrollRect>();
    s->SetContent(content.myObject->GetComponent<RectTransform>());
    s->SetAxes(!vertical, vertical);
    // Callers get the content, so what they add next scrolls; the view itself is its parent.
    return content;
}

Builder& Builder::Column(float spacing, ui::Anchor align) {
    auto g = myObject->AddComponent<VerticalLayoutGroup>();
    // A negative spacing stands for the theme's gap, while 0 really means no gap.
    g->SetSpacing(spacing < 0 ? myTheme->gap : spacing);
    g->SetChildAlignment(align);
    g->SetChildControlSize(true, true);
    // Children are widened to fill the column but not stretched in height; Row does the opposite.
    g->SetChildForceExpand(true, false);
    return *this;
}

Builder& Builder::Row(float spacing, ui::Anchor align) {
    auto g = myObject->AddComponent<HorizontalLayoutGroup>();
    g->SetSpacing(spacing < 0 ? myTheme->gap : spacing);
    g->SetChildAlignment(align);
    g->SetChildControlSize(true, true);
    g->SetChildForceExpand(false, true);
    return *this;
}

Builder& Builder::Grid(Vec2 cell, Vec2 spacing, int columns) {
    auto g = myObject->AddComponent<GridLayoutGroup>();
    g->SetCellSize(cell);
    g->SetSpacing(spacing);
    // With 0 or fewer columns the grid keeps its own default constraint.
    if (columns > 0) g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, columns);
    return *this;
}

Builder& Builder::ControlChildren(bool width, bool height) {
    // Does nothing when the object has no linear group yet, so call it after Column or Row.
    if (auto g = myObject->GetComponent<LinearLayoutGroup>()) g->SetChildControlSize(width, height);
    return *this;
}

Builder& Builder::ExpandChildren(bool width, bool height) {
    if (auto g = myObject->GetComponent<LinearLayoutGroup>()) g->SetChildForceExpand(width, height);
    return *this;
}

Builder& Builder::Padding(const ui::Padding& p) {
    if (auto g = myObject->GetComponent<LayoutGroup>()) g->SetPadding(p);
    return *this;
}

Builder& Builder::Fit(bool horizontal, bool vertical) {
    auto f = myObject->GetComponent<ContentSizeFitter>();
    if (!f) f = myObject->AddComponent<ContentSizeFitter>();
    using F = ContentSizeFitter::Fit;
    // Both axes are written on each call: Fit(true, false) followed by Fit(false, true) leaves
    // only the height fitted.
    f->SetFit(horizontal ? F::PreferredSize : F::Unconstrained, vertical ? F::PreferredSize : F::Unconstrained);
    return *this;
}

Builder& Builder::Size(float width, float height) {
    Rect().SetSize({width, height});
    return Prefer(width, height);
}

Builder& Builder::Width(float width) {
    // Axis 0 is the width and axis 1 the height. Size, Width and Height set the rectangle as well
    // as the layout element, so they hold with or without a layout group.
    Rect().SetSizeWithCurrentAnchors(0, width);
    return Prefer(width, -1);
}

Builder& Builder::Height(float height) {
    Rect().SetSizeWithCurrentAnchors(1, height);
    return Prefer(-1, height);
}

Builder& Builder::Prefer(float width, float height) {
    auto le = myObject->GetComponent<LayoutElement>();
    if (!le) le = myObject->AddComponent<LayoutElement>();
    // A negative value leaves its axis alone, so Width(200) followed by Height(50) keeps both. The
    // minimum equals the preferred size, so that a layout group short of room does not squeeze the
    // object below it.
    if (width >= 0) {
        le->SetPreferredWidth(width);
        le->SetMinWidth(width);
    }
    if (height >= 0) {
        le->SetPreferredHeight(height);
        le->SetMinHeight(height);
    }
    return *this;
}

Builder& Builder::Flexible(float width, float height) {
    auto le = myObject->GetComponent<LayoutElement>();
    if (!le) le = myObject->AddComponent<LayoutElement>();
    // Unlike Prefer, this writes both axes as given, negative values included.
    le->SetFlexibleWidth(width);
    le->SetFlexibleHeight(height);
    return *this;
}

Builder& Builder::Anchor(std::string_view preset) {
    Rect().SetAnchorPreset(preset);
    return *this;
}

Builder& Builder::Anchor(ui::Anchor anchor) {
    Rect().SetAnchorPreset(anchor);
    return *this;
}

Builder& Builder::Position(float x, float y) {
    Rect().SetAnchoredPosition({x, y});
    return *this;
}

Builder& Builder::Stretch(float left, float bottom, float right, float top) {
    Rect().SetInsets(left, bottom, right, top);
    return *this;
}

Builder& Builder::Name(std::string name) {
    myObject->SetName(std::move(name));
    return *this;
}

Builder& Builder::Color(::Color c) {
    // Colours only this object's own graphic, not its children; without one nothing happens.
    if (auto g = myObject->GetComponent<Graphic>()) g->SetColor(c);
    return *this;
}

Builder& Builder::Alpha(float a) {
    // The alpha goes to a CanvasGroup, added on the first call, and leaves the graphic's colour as
    // it is.
    auto g = myObject->GetComponent<CanvasGroup>();
    if (!g) g = myObject->AddComponent<CanvasGroup>();
    g->SetAlpha(a);
    return *this;
}

Builder& Builder::Active(bool on) {
    myObject->SetActive(on);
    return *this;
}

Builder& Builder::Layer(int layer) {
    myObject->SetLayerRecursively(layer);
    return *this;
}

Builder& Builder::Clip() {
    // Calling Clip again adds no second mask.
    if (!myObject->GetComponent<Mask>()) myObject->AddComponent<Mask>();
    return *this;
}

Builder& Builder::Float() {
    auto le = myObject->GetComponent<LayoutElement>();
    if (!le) le = myObject->AddComponent<LayoutElement>();
    // The parent's layout group then passes over the object, so its own Anchor, Position or
    // Stretch decides where it lies.
    le->SetIgnoreLayout(true);
    return *this;
}

} // namespace ui

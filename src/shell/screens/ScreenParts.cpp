/*
 * Builds small interface parts that several screens place in their templates, and fetches the
 * localized words they show. Label attaches a SystemText, which loads its text every time it is
 * enabled, so a template only has to name the key. SystemTexts and Text serve code that wants
 * several texts at once: the first awaits the whole group, the second reads single values out of
 * the result.
 */
#include "shell/screens/ScreenParts.h"

#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/LayoutHelpers.h"
#include "menus/MultiDialog.h"
#include "menus/Theme.h"

#include <cctype>

void SystemText::OnEnable() { Fetch().Detach(); }

Task<> SystemText::Fetch() {
    std::string text = co_await LocalizationManager::GetValue("System", myKey);
    if (myUpperCase)
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    // On an object without a text element the fetched words are dropped.
    if (auto label = GetComponent<ui::Text>()) label->SetText(text);
}

namespace screens {

ui::Builder Label(const ui::Builder& parent, const ui::TextStyle& style, std::string key, bool upper) {
    // The key names the object first and is moved into the component only afterwards; the other
    // way round the name would come from an emptied string.
    ui::Builder label = parent.Text(style, "").Name(key);
    auto text = label.Get().AddComponent<SystemText>();
    text->myKey = std::move(key);
    text->myUpperCase = upper;
    return label;
}

ui::Builder& Band(ui::Builder& b, std::string_view edge, float depth) {
    ui::RectTransform& rect = b.Rect();
    rect.SetAnchorPreset(edge);
    // Any edge other than the top and bottom ones is treated as a side. Band(bar, "StretchTop",
    // 120) gives a size delta of (0, 120), which is the parent's full width and 120 deep, and a
    // preferred size of (-1, 120).
    bool vertical = edge == "StretchTop" || edge == "StretchBottom";
    rect.SetSizeDelta(vertical ? Vec2(0, depth) : Vec2(depth, 0));
    rect.SetAnchoredPosition({0, 0});
    b.Prefer(vertical ? -1 : depth, vertical ? depth : -1);
    return b;
}

ui::Builder Scroll(const ui::Builder& parent, bool vertical, float spacing) {
    ui::Builder view = parent.Node("Scroll View");
    view.Stretch();
    view.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    view.Clip();
    ui::Builder content = view.Node("Content");
    if (vertical) {
        content.Rect().SetAnchorPreset("StretchTop");
        content.Rect().SetSizeDelta({0, 0});
        // The content fits itself to its children along the scrolling axis only; across it, the
        // anchors keep it as wide as the view.
        content.Column(spacing).ControlChildren(true, true).Fit(false, true);
    } else {
        content.Rect().SetAnchorPreset("StretchLeft");
        content.Rect().SetPivot({0, 0.5f});
        content.Rect().SetSizeDelta({0, 0});
        content.Row(spacing).ControlChildren(true, true).Fit(true, false);
    }
    auto scroll = view.Get().AddComponent<ScrollRectEx>();
    scroll->SetContent(content.Component<ui::RectTransform>());
    scroll->SetAxes(!vertical, vertical);
    scroll->routeToParent = !vertical;
    // Callers get the content, not the view, so whatever they add is laid out and scrolled.
    return content;
}

ui::Builder IconButton(const ui::Builder& parent, std::string_view icon, std::string name, float size, Color glyph) {
    // The glyph's colour chooses the button style: INK takes the variant used on light sheets,
    // other colours the one for dark pages.
    ui::ButtonStyle style = theme::QuietButton(glyph == theme::INK);
    style.height = size;
    style.padding = ui::Padding::All(0);
    style.box.radius = size / 2;
    ui::Builder b = parent.Button(style, "").Name(std::move(name)).Size(size, size).Prefer(size, size);
    b.Icon(icon, size * 0.46f, glyph).Anchor("MiddleCenter").Size(size, size);
    return b;
}

ui::Builder Capsule(const ui::Builder& parent, std::string_view coinGlyph, Color coinTop, Color coinBottom,
                    std::string name) {
    // The width is the sum of its parts: 10 + 48 + 8 + 44 + 10 = 120.
    ui::Builder capsule = parent.Box(theme::Fill(theme::NIGHT, 34), "Capsule").Size(120, 68).Prefer(120, 68);
    capsule.Row(8, ui::Anchor::MiddleCenter).Padding(ui::Padding::Sym(10, 0)).ControlChildren(false, false);
    ui::Builder coin = capsule.Box(theme::Vertical(coinTop, coinBottom, 24), "Coin").Size(48, 48);
    coin.Icon(coinGlyph, 30, theme::NIGHT).Anchor("MiddleCenter").Size(48, 48);
    // `name` goes to the amount, not to the capsule. The amount must stay the last text added,
    // because callers find it as the last text among the capsule's children.
    capsule.Text(theme::Style(theme::SANS_BOLD, 34, theme::VELLUM, ui::Anchor::MiddleCenter), "0")
        .Name(std::move(name))
        .Size(44, 60);
    return capsule;
}

ui::SpritePtr MessagePicture(const std::string& name) {
    std::shared_ptr<MsgImages> images = Menu::MsgImages();
    return images ? images->ByName(name) : nullptr;
}

Task<Texts> SystemTexts(std::vector<std::string> keys) {
    std::vector<Task<LocalizationManager::KeyValue>> requests;
    requests.reserve(keys.size());
    for (auto& key : keys) requests.push_back(LocalizationManager::GetKeyValue("System", key));
    co_return co_await WhenAll(std::move(requests));
}

std::string Text(const Texts& texts, const std::string& key) { return LocalizationManager::GetValue(key, texts); }

} // namespace screens

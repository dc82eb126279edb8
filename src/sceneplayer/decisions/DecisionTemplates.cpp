// The five option buttons' templates, built in code. Each is stretched over its option, which is as
// large as the canvas; its first image is the button itself, anchored at the centre, and everything
// else lies on that image so that it follows the size the handler gives it. The label is
// "ButtonTextField"; priced kinds show their price in "PriceText"; the mood button has one inactive
// layer per mood (ROMANTIC, BOLD, EMPATHETIC, BRASH) with its tint and charm; the style button has stars.

#include "sceneplayer/decisions/DecisionTemplates.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/StarWidget.h"
#include "menus/Theme.h"
#include "sceneplayer/decisions/DecisionOption.h"
#include "sceneplayer/decisions/DecisionPricedOptions.h"

using namespace theme;

namespace {

constexpr float LABEL_PAD = 48;
constexpr float ICON_PAD = 118; // the label's inset beside a leading icon
constexpr float CAPSULE_WIDTH = 172, CAPSULE_HEIGHT = 64, CAPSULE_INSET = 14;
constexpr float COIN = 44, PRICE_WIDTH = 104;
constexpr float STARS_SIZE = 40;

struct MoodLook {
    const char* name;
    const char* coin;
    Color left, right, edge;
};
constexpr MoodLook MOODS[] = {
    {"ROMANTIC", "UI/Coins/romantic", ROMANTIC_TOP, ROMANTIC_BOTTOM, COIN_ROMANTIC.bottom},
    {"BOLD", "UI/Coins/bold", Color::Hex(0x7A2A16), Color::Hex(0xA8452A), COIN_BOLD.bottom},
    {"EMPATHETIC", "UI/Coins/empathetic", Color::Hex(0x1E5236), Color::Hex(0x2E7449), COIN_EMPATHETIC.bottom},
    {"BRASH", "UI/Coins/brash", Color::Hex(0x3B2C78), Color::Hex(0x5744A0), COIN_BRASH.bottom},
};

ui::TextStyle OptionLabel(Color c) { return Style(SANS_SEMIBOLD, 36, c, ui::Anchor::MiddleLeft); }

/// The button: a centre-anchored pill of the option size that takes the taps, named after what a tap
/// calls.
ui::Builder ButtonBody(Object& root, ui::BoxStyle box) {
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    box.radius = OPTION_SIZE.y / 2;
    box.shadow = ShadowButton();
    ui::Builder body = r.Box(box, "OptionSelected").Anchor("MiddleCenter").Size(OPTION_SIZE.x, OPTION_SIZE.y);
    auto button = body.Get().AddComponent<ui::Button>();
    button->SetTargetGraphic(body.Component<ui::Graphic>());
    button->SetPressScale(PRESS_SCALE, PRESS_TIME);
    return body;
}

ui::Builder Label(ui::Builder& body, Color color, float left, float right) {
    ui::Builder label = body.Text(OptionLabel(color), "").Name(DecisionOption::LABEL).Stretch(left, 0, right, 0);
    label.Component<ui::Text>()->SetWrap(false);
    label.Component<ui::Text>()->SetBestFit(true, 24);
    return label;
}

/// The night capsule at the button's right end with a coin; the price lies over it.
void Capsule(ui::Builder& parent, const char* coin) {
    ui::Builder capsule = parent.Box(Fill(NIGHT, CAPSULE_HEIGHT / 2), "PriceCapsule");
    capsule.Rect().SetAnchors({1, 0.5f}, {1, 0.5f});
    capsule.Rect().SetPivot({1, 0.5f});
    capsule.Rect().SetAnchoredPosition({-CAPSULE_INSET, 0});
    capsule.Rect().SetSize({CAPSULE_WIDTH, CAPSULE_HEIGHT});
    capsule.Image(io::Resources::Load<ui::Sprite>(coin), "Coin").Anchor("MiddleLeft").Position(12, 0).Size(COIN, COIN);
}

void Price(ui::Builder& body) {
    ui::Builder price = body.Text(Style(SANS_BOLD, 34, VELLUM, ui::Anchor::MiddleCenter), "0").Name("PriceText");
    price.Rect().SetAnchors({1, 0.5f}, {1, 0.5f});
    price.Rect().SetPivot({1, 0.5f});
    price.Rect().SetAnchoredPosition({-CAPSULE_INSET - 12, 0});
    price.Rect().SetSize({PRICE_WIDTH, CAPSULE_HEIGHT});
    price.Component<ui::Text>()->SetWrap(false);
}

void Finish(Object& root) { root.SetLayerRecursively(layers::UI); }

void BuildNormal(Object& root) {
    ui::Builder body = ButtonBody(root, Vertical(CARD_TOP, CARD_BOTTOM));
    Label(body, INK, LABEL_PAD, LABEL_PAD);
    Finish(root);
}

void BuildCloset(Object& root) {
    ui::BoxStyle box = Fill(MOSS);
    box.edgeWidth = HAIRLINE_WIDTH;
    box.edgeColor = BRASS;
    ui::Builder body = ButtonBody(root, box);
    body.Icon(icon::CLOSET, 44, GILT_TOP).Anchor("MiddleLeft").Position(LABEL_PAD, 0);
    Label(body, VELLUM, ICON_PAD, LABEL_PAD);
    Finish(root);
}

void BuildClothing(Object& root) {
    ui::Builder body = ButtonBody(root, Vertical(GILT_TOP, GILT_BOTTOM));
    body.Icon(icon::CLOSET, 44, INK).Anchor("MiddleLeft").Position(LABEL_PAD, 0);
    Label(body, INK, ICON_PAD, CAPSULE_WIDTH + 2 * CAPSULE_INSET);
    Capsule(body, "UI/Coins/gems");
    Price(body);
    Finish(root);
}

void BuildMood(Object& root) {
    ui::BoxStyle plain = Fill(PINE);
    plain.edgeWidth = HAIRLINE_WIDTH;
    plain.edgeColor = EDGE;
    ui::Builder body = ButtonBody(root, plain);
    for (const MoodLook& mood : MOODS) {
        ui::Builder layer = body.Node(mood.name).Stretch();
        ui::BoxStyle tint;
        tint.gradient = ui::Image::GradientDir::Horizontal;
        tint.color = mood.left;
        tint.colorB = mood.right;
        tint.radius = OPTION_SIZE.y / 2;
        tint.edgeWidth = HAIRLINE_WIDTH;
        tint.edgeColor = mood.edge.WithAlpha(0.85f);
        layer.Box(tint, "Tint").Stretch();
        Capsule(layer, mood.coin);
        layer.Active(false);
    }
    Label(body, VELLUM, LABEL_PAD, CAPSULE_WIDTH + 2 * CAPSULE_INSET);
    Price(body);
    Finish(root);
}

void BuildStyleRating(Object& root) {
    ui::Builder body = ButtonBody(root, Vertical(CARD_TOP, CARD_BOTTOM));
    float stars = STARS_SIZE * StarWidget::MAX_STARS + 4 * (StarWidget::MAX_STARS - 1);
    Label(body, INK, LABEL_PAD, stars + 2 * LABEL_PAD);
    auto widget = StarWidget::Build(body, STARS_SIZE);
    auto& rect = *widget->GetComponent<ui::RectTransform>();
    rect.SetAnchors({1, 0.5f}, {1, 0.5f});
    rect.SetPivot({1, 0.5f});
    rect.SetAnchoredPosition({-LABEL_PAD + 8, 0});
    Finish(root);
}

} // namespace

void RegisterDecisionTemplates() {
    Templates::Register(DecisionOption::NORMAL_TEMPLATE, &BuildNormal);
    Templates::Register(DecisionClothing::TEMPLATE, &BuildClothing);
    Templates::Register(DecisionCloset::TEMPLATE, &BuildCloset);
    Templates::Register(DecisionMood::TEMPLATE, &BuildMood);
    Templates::Register(DecisionStyleRating::TEMPLATE, &BuildStyleRating);
}

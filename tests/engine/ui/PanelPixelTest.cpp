// Draws a panel with every control and mixed rich text through the real renderer, reads the pixels
// back and keeps a picture of it for a person to look at.

#include "UiFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/DevOverlay.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <memory>

using namespace ui;

namespace {

// The lantern-on-the-moor palette, as a game would fill its theme.
constexpr Color BAR = Color::Hex(0x081618), NIGHT = Color::Hex(0x0B1D1F), PINE = Color::Hex(0x12302F),
                MOSS = Color::Hex(0x1C4441), EDGE = Color::Hex(0x35605A), COUNTER = Color::Hex(0x173937),
                PAGE = Color::Hex(0x143634), VELLUM = Color::Hex(0xF7EFDF), CARD_A = Color::Hex(0xF4E9D3),
                CARD_B = Color::Hex(0xFFFAF0), HAIRLINE = Color::Hex(0xC9A45E), MIST = Color::Hex(0xB4C7BE),
                INK = Color::Hex(0x17282A), BRASS = Color::Hex(0xE2B866), GILT_A = Color::Hex(0xD3A04C),
                GILT_B = Color::Hex(0xF3D794), ROWAN = Color::Hex(0xA8323E), QUIET = Color::Hex(0x7C9A8F);

// A flat box: the gradient, edge and shadow stay at the BoxStyle defaults until a caller sets
// them.
BoxStyle Fill(Color c, float radius = 0) {
    BoxStyle b;
    b.color = c;
    b.radius = radius;
    return b;
}
// The bottom colour comes first, since color is the lower end of the gradient and colorB the
// upper. Swapping the arguments turns the shading upside down.
BoxStyle Vertical(Color bottom, Color top, float radius = 0) {
    BoxStyle b;
    b.gradient = Image::GradientDir::Vertical;
    b.color = bottom;
    b.colorB = top;
    b.radius = radius;
    return b;
}
TextStyle Type(const char* font, float size, Color c, Anchor a = Anchor::MiddleLeft) {
    TextStyle t;
    t.font = font;
    t.size = size;
    t.color = c;
    t.alignment = a;
    return t;
}
// y counts downwards here and is negated for the y-up UI: Shadow(20, 50, 0.53f) gives the offset
// (0, -20), below the box.
Image::ShadowStyle Shadow(float y, float soft, float alpha) { return {true, {0, -y}, soft, {0, 0, 0, alpha}, 0}; }

// Fills the theme that the large panel test hands to its Builder. The test also copies
// theme.button as the base of its other button styles, so a change to that entry shows in them
// too, except where they replace the box or label.
Theme Look() {
    Theme t;
    t.card = Vertical(CARD_A, CARD_B, 32);
    t.card.edgeWidth = 2;
    t.card.edgeColor = HAIRLINE;
    t.card.shadow = Shadow(20, 50, 0.53f);
    t.panel = Vertical(PINE, MOSS, 32);
    t.panel.edgeWidth = 2;
    t.panel.edgeColor = EDGE;
    t.scrim = Fill(Color::Hex(0x040D0E, 0.7f));
    t.body = Type("Inter", 36, VELLUM);
    t.button.box = Vertical(GILT_A, GILT_B, 60);
    t.button.box.shadow = Shadow(8, 22, 0.27f);
    t.button.label = Type("Inter-SemiBold", 40, INK, Anchor::MiddleCenter);
    t.toggle.box = Fill(NIGHT, 16);
    t.toggle.box.edgeWidth = 3;
    t.toggle.box.edgeColor = BRASS;
    t.toggle.check = Vertical(GILT_A, GILT_B, 8);
    t.toggle.label = Type("Inter", 36, VELLUM);
    t.toggle.size = 56;
    t.slider.track = Fill(NIGHT, 6);
    t.slider.fill = Vertical(GILT_A, GILT_B, 6);
    t.slider.knob = Vertical(GILT_A, GILT_B, 24);
    t.slider.knob.shadow = Shadow(4, 12, 0.4f);
    t.input.box = Fill(NIGHT, 24);
    t.input.box.edgeWidth = 2;
    t.input.box.edgeColor = EDGE;
    t.input.text = Type("Inter", 36, VELLUM);
    t.input.placeholder = Type("Inter", 36, QUIET);
    t.input.caret = BRASS;
    t.input.selection = BRASS.WithAlpha(0.35f);
    // Copies the finished input style, so it must stay below the lines that fill t.input.
    t.dropdown = t.input;
    t.gap = 24;
    return t;
}

// The window is made once for the suite, while the engine is shut down after each test and brought
// up again by the next SetUp. The window is half the 1080x1920 reference size in both directions.
// Rects from WorldRect are in window pixels, but At takes reference units, so a test doubles the
// former before passing them on.
class PanelPixelTest : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;
    static inline device::Window* theWindow = nullptr;

    static void SetUpTestSuite() { theWindow = DrawingWindow("ui", W, H); }
    void SetUp() override {
        ASSERT_TRUE(theWindow);
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        // One frame runs between the scene load and the first object a test creates.
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override { Engine::Shutdown(); }

    // Advances the engine by a fixed thirtieth of a second and reads the screen after that frame,
    // so every call also moves time, layout and input on by one step.
    static gfx::Image Draw() {
        Engine::Frame(1.0 / 30);
        return gfx::Graphics::ReadScreen();
    }
    static Color At(const gfx::Image& img, float refX, float refY) {
        // Reference units (1080x1920, y up) to window pixels (rows from the top).
        int x = int(refX * W / 1080.f), y = H - 1 - int(refY * H / 1920.f);
        // With y flipped, reference (8, 8) becomes column 4, row 955 of 960. refX must stay below
        // 1080 and refY below 1920, or the pixel falls outside the image.
        uint32_t p = img.At(x, y);
        return Color::FromRGBA(p);
    }
    // Compares red, green and blue each on its own and ignores alpha.
    static bool Near(Color a, Color b, float tol = 0.04f) {
        return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
    }
};

// The radii are half the heights, 34 of 68 and 26 of 52, which makes a round-ended pill with a
// circular coin. The coin sits 8 from the left, the same margin it has above and below, and ends
// at 60; the amount starts at 72, leaving a gap of 12.
void CurrencyPill(Builder& bar, const char* icon, Color a, Color b, const char* amount) {
    Builder pill = bar.Box(Fill(COUNTER, 34), "Currency").Size(210, 68);
    Builder coin = pill.Box(
                           [&] {
                               // Colour a is the top of the coin and b the bottom, so callers pass
                               // the lighter one first.
                               BoxStyle s = Vertical(b, a, 26);
                               return s;
                           }(),
                           "Coin")
                       .Size(52, 52)
                       .Anchor("MiddleLeft")
                       .Position(8, 0);
    coin.Icon(icon, 34, NIGHT).Anchor("MiddleCenter");
    TextStyle t = Type("Inter-Bold", 32, VELLUM);
    pill.Text(t, amount).Stretch(72, 0, 12, 0);
}

} // namespace

// Builds one tall scrolling page, then checks it in an order that matters: first the settled
// picture, then that an unchanged frame rebuilds nothing, then the scrolled end, and last the
// focused input with the open list. Each later step changes the state the earlier ones rely on.
TEST_F(PanelPixelTest, PanelWithEveryControlAndRichText) {
    Theme theme = Look();
    Builder screen = Builder::Canvas("Screen", theme, 0);
    screen.Box(Vertical(NIGHT, PAGE), "Page").Stretch();

    // The bar with the currencies.
    Builder bar = screen.Box(Fill(BAR), "Bar").Anchor("StretchTop").Height(104);
    bar.Rect().SetSizeDelta({0, 104});
    // The row places its children but does not resize them, so the pills keep the 210 by 68 they
    // ask for.
    bar.Row(16, Anchor::MiddleLeft).ControlChildren(false, false).Padding(ui::Padding::Sym(36, 0));
    bar.Icon("menu", 48, VELLUM);
    CurrencyPill(bar, "ticket", Color::Hex(0xFFC98A), Color::Hex(0xE8914A), "1");
    CurrencyPill(bar, "diamond", Color::Hex(0xA5F2F4), Color::Hex(0x3DB9C8), "1,240");
    CurrencyPill(bar, "crown", Color::Hex(0xF8E6A8), Color::Hex(0xD9B04E), "360");

    // Everything below the bar scrolls.
    Builder view = screen.Node("View").Stretch(0, 0, 0, 104);
    Builder body = view.Scroll(true, 22);
    body.Padding({36, 36, 36, 48});
    // Scroll returns the builder of the content, not of the scroll view, so the ScrollRect is
    // fetched from the first child of View. Adding another child to View before it would break
    // this lookup.
    Ref<ScrollRect> scroll = view.Get().Child(0).GetComponent<ScrollRect>();

    Builder title = body.Text(Type("EBGaramond", 116, VELLUM, Anchor::MiddleCenter), "Halvarmoor").Height(130);
    title.Component<Text>()->SetShadow({true, {0, 0, 0, 0.55f}, {0, -6}, 0});
    body.Text(Type("EBGaramond-Italic", 44, MIST, Anchor::MiddleCenter), "Dress the part. Choose the story.")
        .Height(56);

    // A bubble card with its speaker ribbon and mixed rich text.
    Builder card = body.Card();
    card.Column(0).Padding({44, 44, 64, 34});
    // Float keeps the ribbon out of the card's column so that it can be placed by its anchor. The
    // positive y lifts it by 26, half its height, over the card's upper edge.
    Builder ribbon = card.Box(Fill(ROWAN, 26), "Speaker").Float().Size(250, 52).Anchor("UpperLeft").Position(40, 26);
    TextStyle ribbonText = Type("Inter-Bold", 26, VELLUM, Anchor::MiddleCenter);
    ribbonText.upperCase = true;
    ribbonText.tracking = 4;
    ribbon.Text(ribbonText, "Lord Ansel").Stretch();
    TextStyle story = Type("EBGaramond", 56, INK, Anchor::UpperLeft);
    // The last span has the ink colour with alpha 00: it takes part in line breaking but leaves no
    // visible pixels.
    Ref<Text> line =
        card.Text(story, "That silk was cut for someone else. And yet I cannot picture it on "
                         "<i>anyone</i> but <color=#A8323E>you</color>.<color=#17282A00> (hidden)</color>");

    // Choices.
    ButtonStyle plain = theme.button;
    plain.box = Fill(VELLUM, 60);
    plain.box.shadow = Shadow(8, 22, 0.27f);
    plain.label = Type("Inter-SemiBold", 38, INK, Anchor::MiddleLeft);
    plain.height = 100;
    ButtonStyle mood = plain;
    // Replaces the whole box copied from plain, shadow included, which is why the shadow is set
    // again below. The font, the height and the left alignment still come from plain.
    mood.box = Vertical(Color::Hex(0x7C1F3A), Color::Hex(0xA63556), 60);
    // Vertical() only supplied the two colours and the radius; the gradient is turned sideways
    // here.
    mood.box.gradient = Image::GradientDir::Horizontal;
    mood.box.edgeWidth = 3;
    mood.box.edgeColor = Color::Hex(0xEE6F8C);
    mood.box.shadow = Shadow(8, 22, 0.27f);
    mood.label.color = VELLUM;
    body.Button(plain, "Curtsy and slip away");
    // The heart is a glyph of the icon font, so a font tag wraps it inside a label that is
    // otherwise set in Inter.
    Builder take = body.Button(mood, "Take his hand  <font=\"MaterialDesignIcons\"><color=#FFB3C1>" +
                                         Fonts::Icon("heart") + "</color></font> <b>2</b>");
    (void)take;

    // The controls on a moss panel.
    Builder panel = body.Panel();
    panel.Column(16).Padding({36, 36, 24, 36});
    Builder toggles = panel.Node("Toggles").Height(100);
    toggles.Row(48, Anchor::MiddleLeft).ControlChildren(false, false);
    toggles.Toggle("Music", true);
    toggles.Toggle("Voices", false);
    // The builder converts to a Ref of the text it has just made, which is needed for the outline
    // set on the next line.
    Ref<Text> sizeLabel = panel.Text(Type("Inter-Bold", 30, VELLUM), "TEXT SIZE").Height(40);
    sizeLabel->SetOutline({true, NIGHT, {0, 0}, 2});
    panel.Slider(0.62f);
    Builder input = panel.Input("Your name", "Maren Holt");
    Ref<Dropdown> language = panel.Dropdown({"English", "Deutsch", "Français"}, 0);

    // Primary, secondary and quiet buttons.
    ButtonStyle secondary = theme.button;
    secondary.box = Fill(MOSS, 60);
    secondary.box.edgeWidth = 2;
    secondary.box.edgeColor = EDGE;
    secondary.box.shadow = Shadow(8, 22, 0.27f);
    secondary.label.color = VELLUM;
    ButtonStyle quiet = theme.button;
    // This new box replaces the theme's and its shadow too, and no shadow is set again: only the
    // 3-unit edge shows around a clear middle.
    quiet.box = Fill(Color::Clear(), 60);
    quiet.box.edgeWidth = 3;
    quiet.box.edgeColor = QUIET;
    quiet.label.color = VELLUM;
    // A sideways row of reward tiles inside the list.
    TextStyle caps = Type("Inter-SemiBold", 28, BRASS, Anchor::MiddleCenter);
    caps.upperCase = true;
    caps.tracking = 5;
    body.Text(caps, "Rewards earned").Height(44);
    Builder rewards = body.Node("Rewards").Height(300);
    // False makes this list scroll sideways. The six tiles of 220 take 1320 units without their
    // gaps, more than the 1080 of the screen, so the row really overflows.
    Builder strip = rewards.Scroll(false, 24);
    struct Reward {
        const char* icon;
        unsigned a, b;
        const char* amount;
    };
    const Reward items[] = {{"diamond", 0xA5F2F4, 0x3DB9C8, "x15"}, {"crown", 0xF8E6A8, 0xD9B04E, "x40"},
                            {"heart", 0xFFB3C1, 0xEE6F8C, "x2"},    {"leaf", 0xBDEBB0, 0x68BC7C, "x1"},
                            {"fire", 0xFFB394, 0xF0704E, "x1"},     {"flash", 0xD5C6FF, 0x9D88EC, "x1"}};
    for (const auto& r : items) {
        BoxStyle tile = Vertical(PINE, MOSS, 28);
        tile.edgeWidth = 2;
        tile.edgeColor = EDGE;
        Builder t = strip.Box(tile, "Reward").Size(220, 290);
        // As in the pills, the table's a is the top colour and b the bottom one; a radius of 60 on
        // a 120 box gives a circle.
        BoxStyle coin = Vertical(Color::Hex(r.b), Color::Hex(r.a), 60);
        coin.shadow = Shadow(6, 16, 0.35f);
        Builder c = t.Box(coin, "Coin").Size(120, 120).Anchor("UpperCenter").Position(0, -40);
        c.Icon(r.icon, 72, NIGHT).Anchor("MiddleCenter");
        t.Text(Type("Inter-Bold", 48, VELLUM, Anchor::MiddleCenter), r.amount)
            .Anchor("LowerCenter")
            .Size(200, 80)
            .Position(0, 24);
    }

    // No style is passed, so this button takes the theme's gilt one, whose colour is checked after
    // scrolling.
    Ref<Button> next = body.Button("Next chapter");
    Builder pair = body.Node("Pair").Height(120);
    // Widens the two buttons to share the row, but leaves their height alone.
    pair.Row(24).ExpandChildren(true, false);
    pair.Button(secondary, "Watch an ad");
    pair.Button(quiet, "Main menu");

    auto img = Draw();
    img = Draw(); // layout settles in the first frame's Layout phase
    stbi_write_png("ui_panel.png", img.width, img.height, 4, img.rgba.data(), img.width * 4);

    // Background: the page gradient near the bottom is night.
    EXPECT_TRUE(Near(At(img, 8, 8), NIGHT, 0.05f));
    // The bar is bar-coloured.
    EXPECT_TRUE(Near(At(img, 1070, 1880), BAR, 0.03f));
    // Rich text: the card holds dark ink pixels and the hidden span keeps the line count.
    EXPECT_GE(line->LineCount(), 2);
    int ink = 0;
    // The rect is in window pixels with y up, while image rows run from the top, so the loop below
    // starts at H - y - height and ends at H - y.
    Rect lw = line->Rect().WorldRect();
    for (int y = int(H - lw.y - lw.height); y < int(H - lw.y); ++y)
        for (int x = int(lw.x); x < int(lw.x + lw.width); ++x) {
            uint32_t p = img.At(x, y);
            // Red is the top byte and green the next. Ink, at 23 and 40, passes the limit of 90;
            // the card's paper, with red 244 or more, and the rowan word, with red 168, do not, so
            // only dark lettering is counted.
            if (((p >> 24) & 0xFF) < 90 && ((p >> 16) & 0xFF) < 90) ++ink;
        }
    EXPECT_GT(ink, 300);
    RectTransform& nr = next->GetObject().GetComponent<RectTransform>().Checked();
    // Few draw calls for the whole screen, and nothing rebuilt when nothing changed.
    EXPECT_LE(UiRenderer::LastDrawCalls(), 4u);
    // The count is taken after the layout has settled and compared after one more frame in which
    // nothing changed.
    uint64_t rebuilds = UiRenderer::RebuildCount();
    Draw();
    EXPECT_EQ(UiRenderer::RebuildCount(), rebuilds);
    EXPECT_FALSE(UiRenderer::NeedsRedraw());
    // Changing the text must ask for a redraw at once, before another frame has run.
    input.Component<InputField>()->SetText("Maren");
    EXPECT_TRUE(UiRenderer::NeedsRedraw());

    // Scrolled to the end, the bottom buttons come into view and the title leaves it.
    ASSERT_TRUE(scroll);
    // Position 0 is the end of the list, not its start.
    scroll->SetVerticalNormalizedPosition(0);
    auto scrolled = Draw();
    stbi_write_png("ui_panel_scrolled.png", scrolled.width, scrolled.height, 4, scrolled.rgba.data(),
                   scrolled.width * 4);
    // The rect's y is its lower edge, so a value above the window height means the whole title has
    // left at the top.
    EXPECT_GT(title.Rect().WorldRect().y, float(H)); // scrolled out at the top
    Rect after = nr.WorldRect();
    EXPECT_GT(after.y, 0.f);
    EXPECT_LT(after.y + after.height, float(H));
    // The primary button is gilt.
    Rect nw = after;
    // The rect is doubled to get reference units. The point is 30 window pixels in from the left
    // edge at mid-height, clear of the rounded corners and of the centred label.
    Color gilt = At(scrolled, (nw.x + 30) * 2, (nw.y + nw.height / 2) * 2);
    EXPECT_GT(gilt.r, 0.75f);
    // Halfway up the gradient red is about 0.89 and blue 0.44, a difference of 0.45, which leaves
    // room above the limit of 0.3.
    EXPECT_GT(gilt.r, gilt.b + 0.3f);

    // Focused input with a selection, and the language list open over the screen.
    auto field = input.Component<InputField>();
    field->Focus();
    // Three characters from the start of "Maren" give the "Mar" expected below.
    field->Select(0, 3);
    language->Show();
    auto open = Draw();
    stbi_write_png("ui_panel_open.png", open.width, open.height, 4, open.rgba.data(), open.width * 4);
    EXPECT_TRUE(language->IsOpen());
    EXPECT_EQ(field->SelectedText(), "Mar");
}

// Takes a picture before, during and after the overlay is shown. The first serves as the reference
// for both comparisons, so nothing else on the page may change or move between the frames.
TEST_F(PanelPixelTest, DeveloperOverlayIsHiddenUntilShown) {
    DevOverlay::Install();
    Theme theme;
    Builder screen = Builder::Canvas("Screen", theme, 0);
    screen.Box(Fill(NIGHT), "Page").Stretch();
    int panel = DevOverlay::AddTextPanel("Stats", [] { return std::string("frame 42\ndraw calls 3"); });
    auto hidden = Draw();
    EXPECT_TRUE(Near(At(hidden, 100, 1800), NIGHT, 0.02f));
    DevOverlay::SetVisible(true);
    // The overlay gets one frame to settle before the one that is kept.
    Draw();
    auto shown = Draw();
    // The overlay is hidden and its panel removed before the last frame, which then has to match
    // the first picture byte for byte.
    DevOverlay::SetVisible(false);
    DevOverlay::RemovePanel(panel);
    stbi_write_png("ui_overlay.png", shown.width, shown.height, 4, shown.rgba.data(), shown.width * 4);
    // Counts pixels whose red or blue differs, stepping four bytes at a time; 2000 is well under
    // one percent of the window's 518400 pixels.
    int changed = 0;
    for (size_t i = 0; i < shown.rgba.size(); i += 4)
        if (shown.rgba[i] != hidden.rgba[i] || shown.rgba[i + 2] != hidden.rgba[i + 2]) ++changed;
    EXPECT_GT(changed, 2000);
    auto again = Draw();
    EXPECT_EQ(again.rgba, hidden.rgba);
}

// One canvas draws into a texture and a second one shows that texture through a RawImage, so the
// colours read from the screen have passed through both.
TEST_F(PanelPixelTest, CanvasDrawnIntoATargetShowsOnScreen) {
    Theme theme;
    // A small canvas of its own, drawn into a texture: a rowan badge on linen.
    auto target = std::make_shared<gfx::RenderTexture>(128, 64, false);
    auto off = Object::Create("Badge Canvas");
    auto offCanvas = off->AddComponent<Canvas>();
    // With a target set, this canvas draws into the texture and its boxes are laid out in the 128
    // by 64 space.
    offCanvas->SetTarget(target);
    Builder badge(off, theme);
    badge.Box(Fill(VELLUM), "Ground").Stretch();
    // The inset of 64 on the left is half the target's width, so the badge covers the right half
    // and the linen stays visible on the left.
    badge.Box(Fill(ROWAN, 12), "Badge").Stretch(64, 0, 0, 0);

    Builder screen = Builder::Canvas("Screen", theme, 0);
    screen.Box(Fill(NIGHT), "Page").Stretch();
    // The 512 by 256 units are 256 by 128 window pixels, twice the target in each direction. The
    // checks at x 100 and 400 therefore land on target columns 25 and 100, one in each half.
    Ref<Object> shown = screen.Node("Shown").Anchor("LowerLeft").Size(512, 256).ObjectRef();
    auto raw = shown->AddComponent<RawImage>();
    raw->SetTexture(target);

    Draw();
    auto img = Draw();
    // The left half of the picture is linen-white, the right half rowan; the rest of the screen night.
    EXPECT_TRUE(Near(At(img, 100, 128), VELLUM, 0.05f));
    EXPECT_TRUE(Near(At(img, 400, 128), ROWAN, 0.05f));
    // This point is beyond the picture's 512 by 256 corner, so the page behind it must show.
    EXPECT_TRUE(Near(At(img, 800, 1000), NIGHT, 0.03f));
    // The target canvas takes no pointer.
    EXPECT_EQ(EventSystem::RaycastAll({50, 50}).size(), 2u); // the page and the raw image
}

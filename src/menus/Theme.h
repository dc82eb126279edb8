#pragma once
// The game's look as constants: a lantern on the moor. Peat-green night, brass light, vellum pages;
// browse on night, read and dress on vellum. Sizes are in units of the 1080x1920 reference canvas.
// Every screen takes its colours, type, spacing, radii and icons from here.

#include "engine/core/Math.h"
#include "engine/ui/Theme.h"

#include <cstdint>
#include <string_view>

namespace theme {

// ---- colour: the dark side ----
constexpr Color BAR = Color::Hex(0x081618);
constexpr Color NIGHT = Color::Hex(0x0B1D1F);
constexpr Color PINE = Color::Hex(0x12302F);
constexpr Color MOSS = Color::Hex(0x1C4441);
constexpr Color EDGE = Color::Hex(0x35605A);
constexpr Color COUNTER = Color::Hex(0x173937);
constexpr Color PAGE_TOP = Color::Hex(0x143634); // a page runs from this down to NIGHT
constexpr Color SCRIM = Color::Hex(0x040D0E, 0.70f);

// ---- colour: the light side ----
constexpr Color VELLUM = Color::Hex(0xF7EFDF);
constexpr Color LINEN = Color::Hex(0xEADCC3);
constexpr Color SEAM = Color::Hex(0xD8C7A4);
constexpr Color CARD_TOP = Color::Hex(0xFFFAF0); // a card runs from this to CARD_BOTTOM
constexpr Color CARD_BOTTOM = Color::Hex(0xF4E9D3);
constexpr Color HAIRLINE = Color::Hex(0xC9A45E);

// ---- colour: text ----
constexpr Color TEXT_ON_DARK = VELLUM;
constexpr Color MIST = Color::Hex(0xB4C7BE);
constexpr Color INK = Color::Hex(0x17282A);
constexpr Color SLATE = Color::Hex(0x46534F);

// ---- colour: accents ----
constexpr Color BRASS = Color::Hex(0xE2B866);
constexpr Color GILT_TOP = Color::Hex(0xF3D794);
constexpr Color GILT_BOTTOM = Color::Hex(0xD3A04C);
constexpr Color ROWAN = Color::Hex(0xA8323E); // speaker, selection
constexpr Color STARS = Color::Hex(0xA86A10);
constexpr Color QUIET_ON_DARK = Color::Hex(0x7C9A8F);
constexpr Color QUIET_ON_LIGHT = Color::Hex(0x55605B);
constexpr Color TAB_ACTIVE = GILT_TOP;
constexpr Color TAB_IDLE = MIST;
constexpr Color ROMANTIC_TOP = Color::Hex(0x7C1F3A);
constexpr Color ROMANTIC_BOTTOM = Color::Hex(0xA63556);

// ---- tier ribbons, II to V ----
constexpr Color TIER_2 = Color::Hex(0x2F6B4A);
constexpr Color TIER_3 = Color::Hex(0x28568F);
constexpr Color TIER_4 = ROWAN;
constexpr Color TIER_5 = INK;

// ---- type: EB Garamond, never bold, for titles and story; Inter for everything else ----
constexpr std::string_view SERIF = "EBGaramond";
constexpr std::string_view SERIF_ITALIC = "EBGaramond-Italic";
constexpr std::string_view SANS = "Inter";
constexpr std::string_view SANS_SEMIBOLD = "Inter-SemiBold";
constexpr std::string_view SANS_BOLD = "Inter-Bold";

/// A text style of the scale, in a colour and alignment.
ui::TextStyle Style(std::string_view font, float size, Color color, ui::Anchor align = ui::Anchor::MiddleLeft,
                    float tracking = 0);
ui::TextStyle Logo(Color c = VELLUM);
ui::TextStyle Finale(Color c = VELLUM);
ui::TextStyle Title(Color c = VELLUM);
ui::TextStyle Section(Color c = VELLUM);
ui::TextStyle Story(Color c = INK); // 58 on 72
ui::TextStyle Item(Color c = INK);
ui::TextStyle Cover(Color c = VELLUM); // 46 on 48
ui::TextStyle Amount(Color c = VELLUM);
ui::TextStyle ButtonLabel(Color c = INK);
ui::TextStyle Option(Color c = INK);
ui::TextStyle Body(Color c = VELLUM);
ui::TextStyle Label(Color c = MIST);
ui::TextStyle Tab(Color c = MIST);
ui::TextStyle Caption(Color c = MIST);
/// Spaced capitals: "REWARDS EARNED", "ONGOING".
ui::TextStyle Caps(Color c = BRASS, float size = 26);

// ---- space ----
constexpr float MARGIN = 36;
constexpr float GAP_SMALL = 12;
constexpr float GAP = 20;
constexpr float GAP_MEDIUM = 24;
constexpr float GAP_LARGE = 36;
constexpr float TAP_MIN = 100; // tap areas are at least this, also around smaller art

constexpr float HUD_HEIGHT = 104;
constexpr float TRAY_HEIGHT = 100; // the HUD's tray of charms, that slides open below its bar
constexpr float NAV_HEIGHT = 150;
constexpr Vec2 COVER_SIZE{322, 540};
constexpr Vec2 STORE_TILE{320, 380};
constexpr Vec2 ITEM_CELL{237, 300};
constexpr float DIALOG_WIDTH = 880;
constexpr Vec2 BUBBLE{919, 350};
constexpr Vec2 OPTION_SIZE{804, 100};
constexpr float OPTION_GAP = 35;
constexpr float BUTTON_HEIGHT = 120;
constexpr float ITEM_BAR_BUTTON_HEIGHT = 104;

// ---- shape ----
constexpr float RADIUS_CELL = 20;
constexpr float RADIUS_COVER = 20;
constexpr float RADIUS_SPINE = 8;
constexpr float RADIUS_TILE = 28;
constexpr float RADIUS_CARD = 32;
constexpr float RADIUS_SHEET = 44; // bubble, dialog and sheet
constexpr float HAIRLINE_WIDTH = 2;
constexpr float HAIRLINE_INSET = 12;
constexpr float SELECTION_RING = 6;

/// A shadow cast `offsetY` below (negative: above), black at `alpha`.
ui::Image::ShadowStyle Shadow(float offsetY, float softness, float alpha);
ui::Image::ShadowStyle ShadowButton();
ui::Image::ShadowStyle ShadowCover();
ui::Image::ShadowStyle ShadowBubble();
ui::Image::ShadowStyle ShadowSheet();

// ---- boxes and buttons ----
ui::BoxStyle Fill(Color c, float radius = 0);
/// A vertical gradient from `top` to `bottom`.
ui::BoxStyle Vertical(Color top, Color bottom, float radius = 0);
ui::BoxStyle CardBox();                    // vellum card with a hairline
ui::BoxStyle SheetBox();                   // the dialog and bottom-sheet card
ui::BoxStyle PanelBox();                   // moss to pine with an edge
ui::ButtonStyle PrimaryButton();           // gilt, ink text
ui::ButtonStyle SecondaryButton();         // moss, hairline edge
ui::ButtonStyle QuietButton(bool onLight); // outline only

/// The look that the builder takes its defaults from.
const ui::Theme& Look();

// ---- motion (seconds) ----
constexpr float PRESS_SCALE = 0.96f;
constexpr float PRESS_TIME = 0.08f;
constexpr float SCREEN_FADE_TIME = 0.22f;
constexpr float SCREEN_RISE = 24;
constexpr float DIALOG_SCALE_FROM = 0.92f;
constexpr float DIALOG_TIME = 0.2f;
constexpr float TRAY_TIME = 0.25f;
constexpr float CHOICE_PULSE_TIME = 0.6f;
constexpr float REWARD_STAGGER = 0.2f;

// ---- icons (Material Design Icons), by name ----
namespace icon {
constexpr std::string_view TICKET = "ticket";
constexpr std::string_view GEMS = "diamond";
constexpr std::string_view TOKENS = "crown";
constexpr std::string_view ROMANTIC = "heart";
constexpr std::string_view EMPATHETIC = "leaf";
constexpr std::string_view BOLD = "fire";
constexpr std::string_view BRASH = "flash";
constexpr std::string_view HUB = "home-variant";
constexpr std::string_view CLOSET = "hanger";
constexpr std::string_view CHARACTER = "face";
constexpr std::string_view LIBRARY = "book-open-page-variant";
constexpr std::string_view DISCOVERY = "compass-outline";
constexpr std::string_view STORE = "shopping";
constexpr std::string_view MENU = "menu";
constexpr std::string_view BACK = "arrow-left";
constexpr std::string_view CLOUD_SYNC = "cloud-sync";
constexpr std::string_view WARNING = "alert";
constexpr std::string_view WAIT = "timer-sand";
constexpr std::string_view GIFT = "gift";
constexpr std::string_view MOON = "weather-night";
} // namespace icon

/// A currency's coin: a night glyph on a gradient disc.
struct Coin {
    std::string_view glyph;
    Color top;
    Color bottom;
};
constexpr Coin COIN_TICKETS{icon::TICKET, Color::Hex(0xFFC98A), Color::Hex(0xE8914A)};
constexpr Coin COIN_GEMS{icon::GEMS, Color::Hex(0xA5F2F4), Color::Hex(0x3DB9C8)};
constexpr Coin COIN_TOKENS{icon::TOKENS, Color::Hex(0xF8E6A8), Color::Hex(0xD9B04E)};
constexpr Coin COIN_ROMANTIC{icon::ROMANTIC, Color::Hex(0xFFB3C1), Color::Hex(0xEE6F8C)};
constexpr Coin COIN_EMPATHETIC{icon::EMPATHETIC, Color::Hex(0xBDEBB0), Color::Hex(0x68BC7C)};
constexpr Coin COIN_BOLD{icon::BOLD, Color::Hex(0xFFB394), Color::Hex(0xF0704E)};
constexpr Coin COIN_BRASH{icon::BRASH, Color::Hex(0xD5C6FF), Color::Hex(0x9D88EC)};

} // namespace theme

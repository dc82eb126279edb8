#pragma once
// The game's look as constants: a lantern on the moor. Peat-green night, brass light, vellum pages;
// browse on night, read and dress on vellum. Sizes are in units of the 1080x1920 reference canvas.
// Every screen takes its colours, type, spacing, radii and icons from here.

#include "engine/core/Math.h"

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

// ---- type ----
constexpr std::string_view SERIF = "EBGaramond12-Regular";
constexpr std::string_view SERIF_ITALIC = "EBGaramond12-Italic";
constexpr std::string_view SANS = "Inter-Regular";
constexpr std::string_view SANS_SEMIBOLD = "Inter-SemiBold";
constexpr std::string_view SANS_BOLD = "Inter-Bold";
constexpr std::string_view ICONS = "materialdesignicons-webfont";

struct TextStyle {
    std::string_view font;
    float size;
    float tracking = 0; // extra space between letters, for capitals
};
// EB Garamond, never bold.
constexpr TextStyle LOGO{SERIF, 176};
constexpr TextStyle FINALE{SERIF, 116};
constexpr TextStyle TITLE{SERIF, 84};
constexpr TextStyle SECTION{SERIF, 64};
constexpr TextStyle STORY{SERIF, 58};
constexpr float STORY_LINE_HEIGHT = 72;
constexpr TextStyle ITEM{SERIF, 56};
constexpr TextStyle COVER{SERIF, 46};
constexpr float COVER_LINE_HEIGHT = 48;
// Inter.
constexpr TextStyle AMOUNT{SANS_BOLD, 48};
constexpr TextStyle BUTTON{SANS_SEMIBOLD, 40};
constexpr TextStyle OPTION{SANS, 36};
constexpr TextStyle BODY{SANS, 36};
constexpr TextStyle LABEL{SANS, 32};
constexpr TextStyle TAB{SANS, 28};
constexpr TextStyle CAPTION{SANS, 26};
constexpr TextStyle CAPS_LABEL{SANS_SEMIBOLD, 26, 4}; // capitals track +2 to +6

// ---- space ----
constexpr float MARGIN = 36;
constexpr float GAP_SMALL = 12;
constexpr float GAP = 20;
constexpr float GAP_MEDIUM = 24;
constexpr float GAP_LARGE = 36;
constexpr float TAP_MIN = 100; // tap areas are at least this, also around smaller art

constexpr float HUD_HEIGHT = 104;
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

struct Shadow {
    float offsetY;
    float softness;
    float alpha; // black at this opacity
};
constexpr Shadow SHADOW_BUTTON{8, 22, 0.27f};
constexpr Shadow SHADOW_COVER{14, 30, 0.60f};
constexpr Shadow SHADOW_BUBBLE{20, 50, 0.53f};
constexpr Shadow SHADOW_SHEET{-12, 36, 0.47f};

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

// ---- icons (Material Design Icons 1.6), as code points ----
namespace icon {
constexpr char32_t TICKET = 0xF516;
constexpr char32_t GEMS = 0xF1C8;       // diamond
constexpr char32_t TOKENS = 0xF1A5;     // crown
constexpr char32_t ROMANTIC = 0xF2D1;   // heart
constexpr char32_t EMPATHETIC = 0xF32A; // leaf
constexpr char32_t BOLD = 0xF238;       // fire
constexpr char32_t BRASH = 0xF241;      // flash
constexpr char32_t HUB = 0xF2DE;        // home-variant
constexpr char32_t CLOSET = 0xF2C8;     // hanger
constexpr char32_t CHARACTER = 0xF643;  // face
constexpr char32_t LIBRARY = 0xF5DA;    // book-open-page-variant
constexpr char32_t DISCOVERY = 0xF18C;  // compass-outline
constexpr char32_t STORE = 0xF49A;      // shopping
constexpr char32_t MENU = 0xF35C;
constexpr char32_t BACK = 0xF04D; // arrow-left
constexpr char32_t CHEVRON_DOWN = 0xF140;
constexpr char32_t CHEVRON_UP = 0xF143;
constexpr char32_t CHEVRON_RIGHT = 0xF142;
constexpr char32_t BOOKMARK = 0xF0C0;
constexpr char32_t BOOKMARK_OUTLINE = 0xF0C3;
constexpr char32_t RESET = 0xF2DA; // history
constexpr char32_t PLAY = 0xF40A;
constexpr char32_t PLAY_CIRCLE = 0xF40D;
constexpr char32_t CLOSE = 0xF156;
constexpr char32_t CHECK = 0xF12C;
constexpr char32_t FILTER = 0xF236;
constexpr char32_t STAR = 0xF4CE;
constexpr char32_t STAR_OUTLINE = 0xF4D2;
constexpr char32_t LOCK = 0xF33E;
constexpr char32_t INFO = 0xF2FD;
constexpr char32_t SEARCH = 0xF349;
constexpr char32_t SETTINGS = 0xF493;
constexpr char32_t ACCOUNT = 0xF004;
constexpr char32_t GIFT = 0xF2A1;
constexpr char32_t CLOUD_SYNC = 0xF63F;
constexpr char32_t WARNING = 0xF026;
constexpr char32_t WAIT = 0xF51F; // timer-sand
constexpr char32_t MOON = 0xF594; // weather-night
constexpr char32_t CAMERA = 0xF100;
constexpr char32_t IMAGE = 0xF2E9;
constexpr char32_t SOUND = 0xF57E;
constexpr char32_t BELL = 0xF09A;
constexpr char32_t DOCUMENT = 0xF219;
constexpr char32_t GOOGLE = 0xF2AD;
constexpr char32_t APPLE = 0xF035;
} // namespace icon

/// A currency's coin: a night glyph on a gradient disc.
struct Coin {
    char32_t glyph;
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

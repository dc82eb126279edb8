#pragma once
// The kinds that describe a piece of clothing in the catalogue: its style (what the style rating
// counts it for) and the colours, pattern, sleeves, leg length and heel that the closet filters by.
// 0 is ERROR in each, the value of a key that an entry leaves out.

namespace ItemProp {

enum class STYLES { ERROR = 0, FORMAL = 1, LOUNGE = 2, TRENDY = 3, SMART = 4, BEACH = 5, BASIC = 6 };
enum class COLORS {
    ERROR = 0,
    WHITE = 1,
    GREY = 2,
    BLACK = 3,
    RED = 4,
    ORANGE = 5,
    YELLOW = 6,
    GREEN = 7,
    BLUE = 8,
    PURPLE = 9,
    BROWN = 10,
    PINK = 11,
    SILVER = 12,
    GOLD = 13,
    MULTI = 14
};
enum class PATTERN { ERROR = 0, SOLID = 1, CHECKED = 2, STRIPES = 3, POLKADOTS = 4, PRINT = 5, LOGO = 6 };
enum class SLEEVES { ERROR = 0, NONE = 1, SHORT = 2, LONG = 3 };
enum class PANTLENGTH { ERROR = 0, NONE = 1, SHORT = 2, MEDIUM = 3, LONG = 4 };
enum class HEEL { ERROR = 0, FLAT = 1, MID = 2, HIGH = 3 };

} // namespace ItemProp

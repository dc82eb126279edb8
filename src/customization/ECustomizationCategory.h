#pragma once
// What a customization tab shows: a clothing slot, a part of the face or body, the owned items, or
// the player's own page. The values are stored in screen data and must not change.

enum class ECustomizationCategory {
    None = 0,
    Top = 1,
    Bottom = 2,
    OnePiece = 3,
    Shoes = 4,
    Hat = 5,
    Hair = 6,
    FacialHair = 7,
    Glasses = 8,
    Lipstick = 9,
    Makeup = 10,
    Head = 11,
    Skin = 12,
    Eyes = 13,
    Eyebrows = 14,
    Nose = 15,
    Mouth = 16,
    Body = 17,
    Owned = 100,
    Player = 101,
};

#pragma once
// The kinds of the store's products. Boxed as the opening data of the store screen ("StoreMenu"), a
// kind names the section that the store scrolls to; the screens that send the player to the store lie
// below the store itself, so the kind lives here and the store takes it as its own.

enum class eLocalProduct {
    CHARM_BRASH = 0,
    CHARM_EMPATHETIC = 1,
    CHARM_ROMANTIC = 2,
    CHARM_BOLD = 3,
    STYLE = 4,
    TICKET = 5,
    GEMS = 6
};

#pragma once
// A kind of store product and, as the store's opening data, the section it scrolls to. Screens below
// the store pass it when they send the player there ("missing_gems", "missing_tickets").

enum class eLocalProduct : int {
    CHARM_BRASH = 0,
    CHARM_EMPATHETIC = 1,
    CHARM_ROMANTIC = 2,
    CHARM_BOLD = 3,
    STYLE = 4,
    TICKET = 5,
    GEMS = 6
};

#pragma once
// Where the game is (main menu or a story) and the analytics open context derived from it. The
// shell sets the status; lower layers read it to tag what they open.

#include <string>

enum class eGameStatus { MainMenu = 0, Game = 1 };

/// Where a dialog or screen was opened from, as analytics reports it.
enum class eOpenContext { none = 0, mainmenu = 1, game = 2, mainmenu_hud = 3, game_hud = 4 };

/// The analytics name of an open context ("mainmenu_hud").
inline std::string OpenContextName(eOpenContext context) {
    switch (context) {
    case eOpenContext::none: return "none";
    case eOpenContext::mainmenu: return "mainmenu";
    case eOpenContext::game: return "game";
    case eOpenContext::mainmenu_hud: return "mainmenu_hud";
    case eOpenContext::game_hud: return "game_hud";
    }
    return std::to_string(int(context));
}

class GameStatus {
public:
    static eGameStatus Current() { return ourStatus; }
    static void Set(eGameStatus status) { ourStatus = status; }

private:
    static inline eGameStatus ourStatus = eGameStatus::MainMenu;
};

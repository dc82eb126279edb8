#pragma once
// Where the game is (main menu or a story) and the analytics open context derived from it. The
// shell sets the status; lower layers read it to tag what they open.

enum class eGameStatus { MainMenu = 0, Game = 1 };

/// Where a dialog or screen was opened from, as analytics reports it.
enum class eOpenContext { none = 0, mainmenu = 1, game = 2, mainmenu_hud = 3, game_hud = 4 };

class GameStatus {
public:
    static eGameStatus Current() { return ourStatus; }
    static void Set(eGameStatus status) { ourStatus = status; }

private:
    static inline eGameStatus ourStatus = eGameStatus::MainMenu;
};

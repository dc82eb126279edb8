#pragma once
// Builds the screens of the main-menu and the book-player scenes into the scene being built.

namespace scenes {

/// The main menu's screens: root screen, tabs, library and book screens, the other subjects' screens
/// by template, and the loading cover.
void BuildMainMenuScreens();
/// The book player's screens: HUD tray, chapter-end and story-end screens, and the story's menus.
void BuildBookPlayerScreens();
/// The developer scene's scene picker over the book player's screens.
void BuildDeveloperScreens();

} // namespace scenes

#pragma once
// The game's three scenes: "MainMenu" (the first, holding the boot component and every main-menu
// screen), "BookPlayer" (the story's screens over the staged scene, seen through the scene's main
// camera) and the empty "Subspace" that a switch to the book player passes through.

namespace scenes {

void Register();

} // namespace scenes

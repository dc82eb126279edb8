#pragma once
// Registers the scene player's reflected types (the scene subsystems, bubbles, decisions and the node components that
// need a stage), so that scenes and files that name them can create them by name.

void RegisterScenePlayerTypes();

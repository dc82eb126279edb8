#pragma once
// Registers the shell's reflected types (the game manager, its screens, the HUD and the developer tools), so that
// scenes and files that name them can create them by name.

void RegisterShellTypes();

#pragma once
// Registers the templates of the shell's screens, rows and tiles.

void RegisterShellTemplates();

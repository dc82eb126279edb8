#pragma once
// Registers the menus layer's reflected types.

void RegisterMenusTypes();

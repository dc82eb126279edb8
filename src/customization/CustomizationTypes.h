#pragma once
// Registers the customization layer's reflected types (the character wizard, the appearance editor, the closet and the
// previews), so that scenes and files that name them can create them by name.

void RegisterCustomizationTypes();

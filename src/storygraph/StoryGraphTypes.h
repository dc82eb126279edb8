#pragma once
// Registers the story graph layer's reflected types, so that graphs and components named only by
// data files can be created by name.

void RegisterStoryGraphTypes();

#pragma once
// Registers the UI's components by name, so that their text form reads "Name (Button)" and is-a
// tests by name work. Called once at start-up, with the other layers' lists.

namespace ui {
void RegisterUiTypes();
}

#pragma once
// Teaches the resource store to load sprites (whole-picture sprites of a PNG) and sound clips.

namespace ui {
void RegisterResourceLoaders();
}

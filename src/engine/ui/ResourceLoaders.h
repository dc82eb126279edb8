#pragma once
// Teaches the resource store to load sprites (whole-picture sprites of a PNG, full-screen pictures
// without mipmaps) and sound clips.

namespace ui {
void RegisterResourceLoaders();
}

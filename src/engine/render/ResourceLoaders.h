#pragma once
// Teaches the resource store to load textures from PNG files: decoded on a worker, uploaded on the
// main thread.

namespace gfx {
void RegisterResourceLoaders();
}

#pragma once
// Teaches the resource store to load PNG files as textures (read on a worker, decoded and uploaded on
// the main thread when first drawn, with no CPU copy kept) and as images, whose pixels the CPU reads.

namespace gfx {
void RegisterResourceLoaders();
}

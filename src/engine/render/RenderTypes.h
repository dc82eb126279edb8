#pragma once
// Registers the renderer's components and enumerations by name, so that data files can name them.
// The app calls it once at start, with the other layers' lists.

namespace gfx {

void RegisterRenderTypes();

} // namespace gfx

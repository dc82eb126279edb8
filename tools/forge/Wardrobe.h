#pragma once
// Garment textures and mesh-hide textures. A garment's look is its shape row plus a colourway and
// pattern painted here; the hide texture marks, in body UVs, the skin that the garment covers
// (red >= 0.5 hides; lossless PNG, never all red).

#include "Figure.h"
#include "Paint.h"

#include <memory>

namespace forge {

struct Colourway {
    const char* name;
    vec3 main, accent;
};

std::unique_ptr<Canvas> PaintGarment(const GarmentRow& row, const Colourway& c);
/// Rasterises body triangles whose three corners `fig` says the garment covers.
std::unique_ptr<Canvas> PaintHide(const Figure& fig, const Piece& body, const GarmentRow& row);

} // namespace forge

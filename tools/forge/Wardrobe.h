#pragma once
// Garment textures and mesh-hide textures. A garment's look is its shape row plus a colourway and
// pattern painted here; the hide texture marks, in body UVs, the skin that the garment covers
// (red >= 0.5 hides; lossless PNG, never all red).

#include "Figure.h"
#include "Paint.h"

#include <memory>

namespace forge {

enum class Pattern { Solid, Checked, Stripes, PolkaDots, Print, Logo };

/// A colour and pattern; its name ends the item's address ("TShirt01" + "Black").
struct Colourway {
    const char* name;
    vec3 main, accent;
    const char* colour; // the closet's colour key (BLACK, BLUE, MULTI...)
    Pattern pattern;
};
const std::vector<Colourway>& Colourways();
const Colourway& FindColourway(const std::string& name);
const char* PatternKey(Pattern p);

/// The painted garment: its colourway, pattern and details (seams, hems, pockets, laces, trim).
std::unique_ptr<Canvas> PaintGarment(const GarmentRow& row, const Colourway& c);
std::unique_ptr<Canvas> PaintHeadwear(const char* type, const Colourway& c);
/// The body's base map and mask (R marks skin): skin everywhere but the underwear every character
/// keeps on under an empty slot.
std::pair<std::unique_ptr<Canvas>, std::unique_ptr<Canvas>> PaintBodySkin(float masculine);

/// Rasterises body triangles whose three corners `fig` says the garment covers.
std::unique_ptr<Canvas> PaintHide(const Figure& fig, const Piece& body, const GarmentRow& row);

} // namespace forge

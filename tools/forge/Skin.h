#pragma once
// Skin weights from the generators' tags: smooth blends across each joint, at most four bones a
// vertex, summing to one. Corrective, dummy and MCH- bones never receive weight.

#include "Loft.h"

namespace forge {

Weights SkinWeights(const Vertex& v);
/// Fills p.skin for every vertex of p.
void Bind(Piece& p);

} // namespace forge

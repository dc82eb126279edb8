#pragma once
// Writes forge pieces as binary glTF 2.0 (.glb) with the shared rig as their skin. glTF's space is
// right-handed; the engine's is left-handed with the same +Y up and +Z forward, so the writer
// mirrors x (positions, normals, bone translations; rotations become (x, -y, -z, w)), reverses the
// triangle winding (so that glTF's counter-clockwise fronts face outward) and turns v over (glTF's v
// runs down the picture, the engine's up). Files are standard glTF 2.0 for any viewer.
// Blend-shape names go in the mesh's extras as "targetNames"; materials name their texture files.

#include "Loft.h"

#include <string>
#include <vector>

namespace forge {

struct MaterialOut {
    std::string name;
    std::string texture; // file name beside the .glb, or empty
    bool doubleSided = false;
    vec4 colour{1};
};

/// Writes `p` skinned to the adult rig. Throws on I/O failure.
void WriteGlb(const std::string& path, const Piece& p, const std::vector<MaterialOut>& materials);

} // namespace forge

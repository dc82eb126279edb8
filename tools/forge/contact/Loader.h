#pragma once
// Reads a forged .glb back into the engine's space (mirrors x, restores the winding, turns v up),
// as the game's reader does, so that contact sheets show what the files hold.

#include "Loft.h"

#include <string>
#include <vector>

namespace forge {

struct Loaded {
    std::vector<vec3> pos, nrm;
    std::vector<vec2> uv;
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<vec4> weights;
    std::vector<std::vector<uint32_t>> sub;
    std::vector<std::string> textures; // per sub-mesh, file name or ""
    std::vector<vec4> colours;         // per sub-mesh base colour
    std::vector<std::string> shapeNames;
    std::vector<std::vector<vec3>> shapeDp, shapeDn;
    int Shape(const std::string& n) const {
        for (size_t i = 0; i < shapeNames.size(); ++i)
            if (shapeNames[i] == n) return int(i);
        return -1;
    }
};

Loaded LoadGlb(const std::string& path);

} // namespace forge

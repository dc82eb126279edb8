#pragma once
// Checks a written .glb beyond what a loader accepts: accessor bounds match the data, skin weights
// sum to one, joint and vertex indices are in range, every primitive has the same morph targets,
// and the target names are unique. Answers the faults found (empty when sound).

#include <string>
#include <vector>

namespace forge {

struct GlbSummary {
    std::vector<std::string> faults;
    std::vector<std::string> targetNames;
    std::vector<std::string> jointNames;
    size_t triangles = 0;
    size_t vertices = 0;
};

GlbSummary CheckGlb(const std::string& path);

} // namespace forge

#pragma once
// Writes a clip as a .glb beside the rig it animates: the skeleton's nodes at rest (names and
// placement), a "Head" node whose mesh carries the face's blend-shape names, and the clip itself.

#include "engine/animation/GltfModel.h"

#include <string>

namespace clipforge {

anim::GltfModel ClipModel(const anim::Clip& clip);
void WriteClip(const anim::Clip& clip, const std::string& path);

} // namespace clipforge

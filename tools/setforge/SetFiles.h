#pragma once
// Writes a stage as the set's files: <Name>.glb (glTF 2.0, binary, every object a named node, lights
// as punctual lights), the painted pictures beside it as PNG, and <Name>.json, the set's dressing:
// which object carries which component with which values, the eight lightings included.

#include "Stage.h"

#include <string>

namespace setforge {

/// Writes into `folder` (created when missing). Files are replaced only when their bytes change,
/// so an unchanged set leaves its files' times alone.
void WriteSet(const Stage& stage, const std::string& folder);
/// Writes a hand prop into `folder`: <Name>.glb and <Name>.json, a dressing of its materials only.
void WriteProp(const Stage& stage, const std::string& folder);
/// The dressing description as JSON text (deterministic).
std::string DescribeSet(const Stage& stage);
/// The object's path below the set root ("Room/Floor"); the root itself is "".
std::string PathOf(const Stage& stage, int node);

} // namespace setforge

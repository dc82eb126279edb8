/*
 * Collects mask entries in call order, duplicates included, and finds them by exact name.
 */
#include "engine/animation/Mask.h"

namespace anim {

Mask& Mask::Add(std::string bone, bool withDescendants) {
    myEntries.push_back({std::move(bone), withDescendants});
    return *this;
}

// Looks at listed names alone: a bone covered through an ancestor's withDescendants gives false.
bool Mask::Names(std::string_view bone) const {
    for (auto& e : myEntries)
        if (e.bone == bone) return true;
    return false;
}

} // namespace anim

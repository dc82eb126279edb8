#pragma once
// The bones an animator drives: every object below its root, captured with its rest pose when the
// animator binds. Bones are kept parent first, so writing them in order keeps transform updates
// cheap, and looked up by name (the first of a name, depth first, wins).

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace anim {

class Skeleton {
public:
    /// Captures every object below `root` (the root itself excluded) with its local pose now, or with
    /// the rest pose of `restFrom` when that skeleton has the same bone names (a clone's source).
    void Bind(Object& root, const Skeleton* restFrom = nullptr);
    void Clear();

    size_t Count() const { return myBones.size(); }
    Object* Bone(size_t i) const { return myBones[i].Get(); }
    int IndexOf(std::string_view name) const;
    int ParentOf(size_t i) const { return myParents[i]; }
    Quat RestRotation(size_t i) const { return myRestRotations[i]; }
    Vec3 RestPosition(size_t i) const { return myRestPositions[i]; }
    const std::string& NameOf(size_t i) const { return myNames[i]; }
    /// Bumped by every Bind, so that cached bindings know when to look again.
    uint64_t Version() const { return myVersion; }

private:
    std::vector<Ref<Object>> myBones;
    std::vector<std::string> myNames;
    std::vector<int> myParents; // index of the parent bone, -1 below the root
    std::vector<Quat> myRestRotations;
    std::vector<Vec3> myRestPositions;
    std::unordered_map<std::string, int> myByName;
    uint64_t myVersion = 0;
};

} // namespace anim

/*
 * Captures an object tree as parallel arrays indexed by bone, plus a name lookup. Bind clears the
 * old arrays, walks the tree and may then take over another skeleton's rest pose.
 */
#include "engine/animation/Skeleton.h"

#include <atomic>

namespace anim {

namespace {
// Shared by all skeletons, so no two binds get the same version.
std::atomic<uint64_t> gBindCounter{0};
}

void Skeleton::Clear() {
    myBones.clear();
    myNames.clear();
    myParents.clear();
    myRestRotations.clear();
    myRestPositions.clear();
    myByName.clear();
    myVersion = ++gBindCounter;
}

void Skeleton::Bind(Object& root, const Skeleton* restFrom) {
    Clear();
    std::unordered_map<const Object*, int> index;
    root.Walk([&](Object& o) {
        if (&o == &root || o.IsDestroyed()) return;
        int i = int(myBones.size());
        index[&o] = i;
        // Children of the root find no entry and get -1, since the root is not indexed.
        auto parent = index.find(o.Parent());
        myBones.push_back(o.SelfRef());
        myNames.push_back(o.Name());
        myParents.push_back(parent == index.end() ? -1 : parent->second);
        myRestRotations.push_back(o.LocalRotation());
        myRestPositions.push_back(o.LocalPosition());
        // emplace keeps the existing entry when a name repeats.
        myByName.emplace(o.Name(), i);
    });
    // Names must match in order as well, because rest poses are copied by index.
    if (restFrom && restFrom->myNames == myNames) {
        myRestRotations = restFrom->myRestRotations;
        myRestPositions = restFrom->myRestPositions;
    }
}

int Skeleton::IndexOf(std::string_view name) const {
    auto it = myByName.find(std::string(name));
    return it == myByName.end() ? -1 : it->second;
}

} // namespace anim

#pragma once
// The one skeleton every character shares ("AdultRig"): the game's 57 named bones with the leg rest
// pose that Human::Init forces, plus the unnamed bones of this content (spine, neck, shoulders, jaw,
// fingers, eyes). Limb bones point along their local +y and bend about local x; the head and the
// parents of face and breast bones keep x right, y up, z forward. Bones whose names begin with EXT-
// "Correction" or MCH- carry no skin weight. Space: metres, left-handed, +Y up, +Z forward; the
// character faces +Z and its left side (".L") lies at -x.

#include "Loft.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace forge {

using glm::quat;

struct Bone {
    std::string name;
    int parent = -1;
    vec3 localPosition{0};
    quat localRotation{1, 0, 0, 0};
    mat4 world{1}; // bind pose
};

class Rig {
public:
    /// Builds the shared rig (deterministic; the same for both genders).
    static const Rig& Adult();

    const std::vector<Bone>& Bones() const { return myBones; }
    int Find(const std::string& name) const;  // -1 when missing
    int Index(const std::string& name) const; // throws when missing
    vec3 Head(const std::string& name) const { return vec3(myBones[Index(name)].world[3]); }
    /// World matrices for local rotations `pose` (indexed like Bones(), identity where none) applied
    /// after each bone's rest rotation.
    std::vector<mat4> Posed(const std::vector<quat>& pose) const;
    /// Rotation from Euler degrees in the game's convention (z, then x, then y).
    static quat Euler(float x, float y, float z);

    /// The 57 bones the game finds by name: singles, face and chest, arms, legs (left, then right).
    static const std::vector<std::string>& NamedBones();

private:
    void AddLocal(const std::string& name, const std::string& parent, vec3 position, vec3 euler);
    /// Adds a bone given in world space: its head and the direction of its +y (and a hint for +z).
    void AddWorld(const std::string& name, const std::string& parent, vec3 head, vec3 yAxis, vec3 zHint);
    void Link(Bone& b);

    std::vector<Bone> myBones;
};

} // namespace forge

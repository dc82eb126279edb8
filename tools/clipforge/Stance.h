#pragma once
// A whole-body attitude of the shared rig as an animator thinks of it: offsets of the spine and
// head, where each arm and hand points, how the fingers curl, the face's weights. Solve turns it
// into every bone's local rotation, keeping both feet where they stand in the rest pose (two-bone
// leg solve) whatever the hips do. Stances are plain numbers so that takes can blend them freely.

#include "Rig.h"

#include <map>
#include <string>
#include <vector>

namespace clipforge {

using forge::vec2;
using forge::vec3;
using glm::quat;

/// One arm in "outward" chest space: x away from the body's middle, y up, z forward, so that the
/// same numbers pose either side (the left one is mirrored).
struct ArmStance {
    vec3 upper{0.245f, -1.0f, -0.06f}; // shoulder to elbow
    vec3 fore{0.17f, -1.0f, 0.17f};    // elbow to wrist
    vec3 hand{0.17f, -1.0f, 0.17f};    // along the hand
    vec3 palm{-1.0f, 0.0f, 0.25f};     // out of the palm
    float curl = 0;                    // 0 relaxed, 1 a loose fist, below 0 spread open
    vec3 shoulder{0};                  // Euler degrees of the collarbone (a shrug lifts z)
    float point = 0;                   // 1 straightens the index finger out of the curl
};

/// The face, in the engine's 0..100 weights; the resting face has the mouth closed and both smiles
/// full, so a frown lowers the smiles and speech lowers MouthClosed.
struct FaceStance {
    float mouthClosed = 100, smileL = 100, smileR = 100, blinkL = 0, blinkR = 0;
    float jaw = 0; // degrees the jaw drops
    vec3 gaze{0};  // Euler degrees of both eyes (y looks right, x looks down)
};

struct Stance {
    vec3 hipsMove{0}; // metres from the rest position of the hips
    vec3 hips{0};     // Euler degrees (x bends forward, y turns right, z leans left)
    vec3 spine{0}, chest{0}, neck{0}, head{0};
    ArmStance armL, armR;
    FaceStance face;
    vec3 footL{0}, footR{0};              // a foot's move from where it stands (walking); zero keeps it planted
    float footPitchL = 0, footPitchR = 0; // degrees the foot rolls onto its toes (+) or heel (-)
    vec3 distance{0};                     // where a partner stands (metres, in front of the hips' ground point)
    float distanceYaw = 0;

    /// Linear blend of every number; directions are normalised when solved.
    static Stance Mix(const Stance& a, const Stance& b, float t);
};

/// The blend-shape names a stance keys, in the order of FaceStance's weights.
const std::vector<std::string>& FaceShapes();
std::vector<float> FaceWeights(const FaceStance& f);

/// Local rotations (bind-relative: the rig's rest rotation already applied) for every bone of the
/// rig, and the hips' local position.
struct Solved {
    std::vector<quat> local;
    vec3 hipsPosition{0};
    vec3 distancePosition{0};
    quat distanceRotation{1, 0, 0, 0};
};
Solved Solve(const Stance& s);

/// World matrices of every bone for a solved pose.
std::vector<forge::mat4> WorldOf(const Solved& p);

} // namespace clipforge

#pragma once
// An aid for authors of a shot: computes the standard shots of a staged character (full, mid, close-up,
// sitting, and the two over-the-side angles) and hands them to the node's camera. It never runs in a
// played story.

#include "engine/core/Math.h"
#include "storygraph/components/SubplotComponents.h"

class CameraNodeComponent;
class SubplotHumanNodeComponent;

class SubplotDirectorNodeComponent : public SubplotComponents {
public:
    enum class Shot { FULL = 0, MID = 1, CLOSEUP = 2, TWO = 3, SITTING = 4, LEFT = 5, RIGHT = 6 };

    // Metres in front of the character, then above its feet (and, for the side angles, to its right).
    static constexpr Vec2 FULL_POS{2.5f, 1.5f};
    static constexpr Vec2 MID_POS{0.9f, 1.66f};
    static constexpr Vec2 CLOSEUP_POS{0.5f, 1.68f};
    static constexpr Vec2 TWO_POS{2.5f, 1.4f};
    static constexpr Vec2 SIT_POS{1.1f, 1.2f};
    static constexpr Vec3 LEFT_POS{1, 1.5f, 0.8f};
    static constexpr Vec3 RIGHT_POS{1, 1.5f, -0.8f};
    /// How far a side angle turns back towards the character, in degrees.
    static constexpr float rotOffset = 38;

    bool myForceToGround = true;

    void Awake() override { componentName = "Director"; }
    void OnCreate() override;
    void OnPreLoad() override;

    /// Puts the camera component on the shot of the performance's character; TWO does nothing.
    static void SetCamera(CameraNodeComponent& camera, const SubplotHumanNodeComponent& human, Shot shot);
    /// The shot's camera pose for a character at `position` facing along `rotation`; none for TWO.
    static std::optional<std::pair<Vec3, Quat>> ShotPose(Vec3 position, Quat rotation, Shot shot);
    void SetHuman(SubplotHumanNodeComponent& human, Shot shot, bool blocking) {}
};

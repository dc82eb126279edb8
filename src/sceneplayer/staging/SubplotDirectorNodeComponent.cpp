/*
 * Turns a character's position and facing into a camera pose for a chosen shot and puts the camera
 * there at once. ShotPose does the geometry without touching the scene; SetCamera feeds it the
 * character's body and passes the result on, leaving the camera alone when there is no character
 * or no pose.
 */
#include "sceneplayer/staging/SubplotDirectorNodeComponent.h"

#include "character/human/Human.h"
#include "sceneplayer/staging/CameraNodeComponent.h"
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"
#include "storygraph/flow/Node.h"

void SubplotDirectorNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    componentName = "Director";
}

void SubplotDirectorNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    componentName = "Director";
}

std::optional<std::pair<Vec3, Quat>> SubplotDirectorNodeComponent::ShotPose(Vec3 position, Quat rotation, Shot shot) {
    struct Framing {
        Vec3 offset; // forward, up, right
        float tilt;
        float yaw;
    };
    Framing f;
    switch (shot) {
    case Shot::FULL: f = {{FULL_POS.x, FULL_POS.y, 0}, 10, 0}; break;
    case Shot::MID: f = {{MID_POS.x, MID_POS.y, 0}, 10, 0}; break;
    case Shot::CLOSEUP: f = {{CLOSEUP_POS.x, CLOSEUP_POS.y, 0}, 5, 0}; break;
    case Shot::SITTING: f = {{SIT_POS.x, SIT_POS.y, 0}, 5, 0}; break;
    case Shot::LEFT: f = {LEFT_POS, 5, rotOffset}; break;
    case Shot::RIGHT: f = {RIGHT_POS, 5, -rotOffset}; break;
    case Shot::TWO: return std::nullopt;
    }
    rotation = math::SafeRotation(rotation);
    const Vec3 up(0, 1, 0), forward = rotation * Vec3(0, 0, 1), right = rotation * Vec3(1, 0, 0);
    // For a character at the origin with no rotation, FULL gives (0, 1.5, 2.5), looking back along
    // -Z and pitched by 10 degrees; LEFT gives (0.8, 1.5, 1), yawed by 38 degrees before a pitch
    // of 5.
    Vec3 at = position + f.offset.x * forward + f.offset.y * up + f.offset.z * right;
    // Looking back at the character, turned towards it for a side angle, then pitched down.
    Quat look = math::LookRotation(-forward, up) * math::AngleAxis(f.yaw, up) * math::AngleAxis(f.tilt, Vec3(1, 0, 0));
    return std::pair{at, look};
}

void SubplotDirectorNodeComponent::SetCamera(CameraNodeComponent& camera, const SubplotHumanNodeComponent& human,
                                             Shot shot) {
    Ref<Human> character = human.GetHuman();
    if (!character) return;
    Object& body = character->GetObject();
    auto pose = ShotPose(body.Position(), body.Rotation(), shot);
    if (!pose) return;
    camera.SetCameraPos(pose->first, pose->second);
    camera.SnapTo();
}

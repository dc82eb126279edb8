/*
 * Turns the character's root and shifts its animator object as two separate moves. The shift is a
 * local position that overwrites the last one, so repeated calls don't add up and a reset restores
 * exactly zero.
 */
#include "customization/preview/PreviewPlacement.h"

#include "character/human/Human.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "engine/animation/Animator.h"

namespace {

constexpr Vec3 ANIMATOR_FORWARD{0, 0, 0.05f};

void PlaceAnimator(const Ref<Human>& human, Vec3 local) {
    if (!human) return;
    if (auto animator = human->GetObject().GetComponentInChildren<anim::Animator>(true))
        animator->GetObject().SetLocalPosition(local);
}

} // namespace

namespace PreviewPlacement {

void Park(const Ref<Human>& human, const Ref<HumanPreviewCamera>& rig) {
    // The character gets a half turn about Y while the rig below gets the identity rotation, so
    // the two face each other.
    if (human) human->GetObject().SetPositionAndRotation(PARKING_PLACE, math::Euler({0, 180, 0}));
    MoveAnimatorForward(human);
    if (rig) rig->MoveRig(PARKING_PLACE, Quat(1, 0, 0, 0), false);
}

void MoveAnimatorForward(const Ref<Human>& human) { PlaceAnimator(human, ANIMATOR_FORWARD); }

void ResetAnimator(const Ref<Human>& human) { PlaceAnimator(human, Vec3(0)); }

} // namespace PreviewPlacement

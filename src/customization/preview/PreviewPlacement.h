#pragma once
// Where the customization screens stand the character they show. The wizard, the appearance editor
// and the closet park it far from any scene's set, turned to face their camera; while a screen shows
// it close up (the hub too, at its marks) its animator object stands 5 cm forward in the character's
// own frame, and goes back to the character's feet when the screen lets the character go.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Human;
class HumanPreviewCamera;

namespace PreviewPlacement {

constexpr Vec3 PARKING_PLACE{-100, 0, 0};

/// Stands the character at the parking place facing the camera, its animator object forward, and
/// moves the preview rig (when given) there at once.
void Park(const Ref<Human>& human, const Ref<HumanPreviewCamera>& rig = {});
/// The character's first animator object, active or not, 5 cm forward.
void MoveAnimatorForward(const Ref<Human>& human);
/// The same back at the character's feet.
void ResetAnimator(const Ref<Human>& human);

} // namespace PreviewPlacement

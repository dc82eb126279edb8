#pragma once
// Short property animations for UI motion: press scales, fades, slides, colour changes. Each tween
// belongs to an object and ends quietly when that object is destroyed. Tweens run on unscaled time,
// so menus move while the game is slowed or paused.

#include "engine/core/Object.h"

#include <functional>

namespace ui {

class CanvasGroup;
class Graphic;
class RectTransform;

enum class Ease { Linear, OutQuad, OutCubic, InOutCubic, OutBack };
float EaseValue(Ease ease, float t);

class Tween {
public:
    /// Calls `apply` with the eased progress 0..1 each frame for `duration` seconds after `delay`.
    static int Run(const Ref<Object>& owner, float duration, std::function<void(float)> apply,
                   Ease ease = Ease::OutCubic, float delay = 0, std::function<void()> done = {});
    static int Scale(const Ref<Object>& target, Vec3 to, float duration, Ease ease = Ease::OutCubic, float delay = 0);
    static int Fade(const Ref<CanvasGroup>& group, float to, float duration, Ease ease = Ease::OutCubic,
                    float delay = 0);
    static int Move(const Ref<RectTransform>& rect, Vec2 to, float duration, Ease ease = Ease::OutCubic,
                    float delay = 0);
    static int Tint(const Ref<Graphic>& graphic, Color to, float duration, Ease ease = Ease::OutCubic, float delay = 0);
    /// Stops a tween where it is.
    static void Kill(int id);
    static bool IsRunning(int id);
    /// Stops every tween of an object.
    static void KillAll(const Object& owner);
    static size_t ActiveCount();
    /// Advances every tween; the Update pass calls it with the unscaled frame time.
    static void Step(float dt);
    static void Install();
};

} // namespace ui

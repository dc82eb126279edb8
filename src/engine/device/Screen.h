#pragma once
// The screen as the game sees it: its size in pixels, its density, and the safe area that notches
// and rounded corners leave free. The window sets the size when it opens and Events follows its
// changes; a driver without a window sets it from its options.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace device {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    /// The density that counts as scale 1 (a phone of the first generation).
    static constexpr float BASE_DPI = 160.f;

    static int Width();
    static int Height();
    static IVec2 Size();
    /// A size below 1x1 is taken as 1x1.
    static void SetSize(int width, int height);

    /// Dots per inch; BASE_DPI until the window or a driver says otherwise.
    static float Dpi();
    static void SetDpi(float dpi);
    /// Dpi() / BASE_DPI.
    static float DpiScale();
    /// Drawable pixels per window coordinate (2 on a doubled display); pointer events are scaled by it.
    static float PixelScale();
    static void SetPixelScale(float scale);

    /// Pixels, y from the bottom. The whole screen unless set; it follows the screen until then.
    static Rect SafeArea();
    /// Clipped to the screen.
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    /// Raised with the new size whenever it changes.
    static Event<IVec2>& Resized();

    /// Default size, density, scale and safe area.
    static void Reset();
};

} // namespace device

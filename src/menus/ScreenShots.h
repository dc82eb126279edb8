#pragma once
// Pictures of one camera as files: the capture helpers render a camera on a transparent background
// into a PNG, and ScreenShots numbers the developer's screenshots. The story scenes' capture camera
// and the shell's screenshot dialog both use them.

#include "engine/core/Object.h"
#include "engine/render/Image.h"

#include <string>

namespace gfx {
class Camera;
}

class CaptureScreenshot {
public:
    /// Renders the camera over black and over white and writes the difference as alpha.
    static void CaptureTransparentScreenshot(gfx::Camera& camera, int width, int height, const std::string& path);
    /// Renders the camera once on a clear background.
    static void SimpleCaptureTransparentScreenshot(gfx::Camera& camera, int width, int height, const std::string& path);
    /// alpha = black.r − white.r + 1; the colour is the black render divided by alpha (black for 0).
    static gfx::Image Combine(const gfx::Image& overBlack, const gfx::Image& overWhite);
    /// Renders the camera into a new target cleared to `clear` and reads it back (rows from the top).
    static gfx::Image Render(gfx::Camera& camera, int width, int height, Color clear);
    /// Writes the picture as a PNG file, making its folder when missing; false, and nothing written,
    /// for a picture that does not encode or a file that cannot be written.
    static bool WritePng(const gfx::Image& image, const std::string& path);
};

class ScreenShots : public Component {
public:
    /// The developer's screenshot folder: under the profile, which is writable (the data folder is not).
    static std::string Path();
    /// The next free four-digit number of that folder ("0001", "0013", "10000").
    static std::string GetFileNumber();
    static std::string GetFileNumber(const std::string& folder);
    static void CaptureTransparentScreenshot(gfx::Camera& camera, int width, int height, const std::string& path) {
        CaptureScreenshot::CaptureTransparentScreenshot(camera, width, height, path);
    }
    static void SimpleCaptureTransparentScreenshot(gfx::Camera& camera, int width, int height,
                                                   const std::string& path) {
        CaptureScreenshot::SimpleCaptureTransparentScreenshot(camera, width, height, path);
    }
};

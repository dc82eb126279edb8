#pragma once
// Photos as files. The capture helpers render one camera on a transparent background into a PNG;
// ScreenShots numbers the developer's screenshots. The screenshot dialog shows a photo of the photo
// booth with buttons that save it into the device gallery's "Halvarmoor" album or hand it to the
// share sheet.

#include "engine/render/Image.h"
#include "menus/Menu.h"

#include <memory>
#include <string>

namespace gfx {
class Camera;
class Texture;
} // namespace gfx
namespace ui {
class Button;
class RawImage;
class RectTransform;
} // namespace ui
namespace device {
enum class ShareOutcome;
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

class ScreenshotDialog : public Menu {
public:
    static constexpr const char* ALBUM = "Halvarmoor";
    static constexpr float INSET = 64;
    static constexpr float CLOSE_SIZE = 100;
    static constexpr float PADDING = 56;

    ScreenshotDialog() { myId = "ScreenshotDialog"; }
    ScreenshotDialog(const ScreenshotDialog&) = default;

    Ref<ui::RectTransform> myScreenshotRectTransform;
    Ref<ui::RawImage> myScreenshotImage;
    Ref<ui::Button> myCloseButton, mySaveButton, myShareButton;
    std::shared_ptr<gfx::Image> myScreenshot;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    void OnSaveButton();
    void OnShareButton();
    void OnShareResult(device::ShareOutcome outcome, const std::string& target);

    /// "dd_MM_yy_hh_mm_ss.png" of a local time, on the 12-hour clock without a morning or afternoon mark.
    static std::string FileName(const std::tm& local);
    /// The photo's insets: 64 at the sides, 64 × h ÷ w at the top and bottom.
    static Vec2 Insets(int width, int height);

    static void Build(Object& root);
    /// Makes a dialog from the "ScreenshotDialog" template and opens it with the photo.
    static Ref<ScreenshotDialog> Show(std::shared_ptr<gfx::Image> photo, eOpenContext context, OnClose onClose = {});

private:
    std::shared_ptr<gfx::Texture> myTexture;
};

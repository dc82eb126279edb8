#pragma once
// The screenshot dialog shows a photo of the photo booth with buttons that save it into the device
// gallery's "Halvarmoor" album or hand it to the share sheet. The capture helpers that turn a camera
// into a file are menus/ScreenShots.h.

#include "engine/render/Image.h"
#include "menus/Menu.h"
#include "menus/ScreenShots.h"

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

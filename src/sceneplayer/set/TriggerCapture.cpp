#include "sceneplayer/set/TriggerCapture.h"

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "menus/ScreenShots.h"

#include <filesystem>

std::string TriggerCapture::TakeShot() {
    Ref<gfx::Camera> camera = GetComponent<gfx::Camera>();
    if (!camera) return {};
    // The camera keeps rendering that one layer afterwards.
    camera->SetCullingMask(layers::Mask(layers::NameToLayer(layer)));
    // The profile's folder, not the data folder: the data folder is read-only, so shots written there
    // would be lost or refused. The capture makes the folder when it is missing.
    std::string path = ScreenShots::Path() + "/Screenshot" + ScreenShots::GetFileNumber() + ".png";
    if (UseSimple) CaptureScreenshot::SimpleCaptureTransparentScreenshot(*camera, width, height, path);
    else CaptureScreenshot::CaptureTransparentScreenshot(*camera, width, height, path);
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

void TriggerCapture::Describe(Type<TriggerCapture>& type) {
    type.Streamed("UseSimple", &TriggerCapture::UseSimple)
        .Streamed("layer", &TriggerCapture::layer)
        .Streamed("width", &TriggerCapture::width)
        .Streamed("height", &TriggerCapture::height);
}

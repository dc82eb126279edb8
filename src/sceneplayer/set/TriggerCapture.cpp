#include "sceneplayer/set/TriggerCapture.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <filesystem>
#include <fstream>

std::string TriggerCapture::TakeShot() {
    Ref<gfx::Camera> camera = GetComponent<gfx::Camera>();
    if (!camera) return {};
    camera->SetCullingMask(layers::Mask(layers::NameToLayer(layer)));
    namespace fs = std::filesystem;
    fs::path folder = fs::path(io::Folders::Data()) / "Screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    int number = 0;
    while (fs::exists(folder / ("Screenshot" + std::to_string(number) + ".png"), ec)) ++number;
    fs::path path = folder / ("Screenshot" + std::to_string(number) + ".png");

    // A transparent background: the one layer over nothing. The simple form skips anti-aliasing.
    auto target = std::make_shared<gfx::RenderTexture>(width, height, true, UseSimple ? 1 : 4);
    auto keepTarget = camera->Target();
    Color keepBackground = camera->Background();
    camera->SetTarget(target);
    camera->SetBackground({0, 0, 0, 0});
    gfx::Graphics::DrawFrame();
    camera->SetTarget(keepTarget);
    camera->SetBackground(keepBackground);
    gfx::Image image = target->ReadPixels();
    auto png = io::Png::Encode(image.width, image.height, image.rgba, false);
    if (!png) {
        Log::Error("TriggerCapture", "TakeShot", "could not encode {}", path.string());
        return {};
    }
    std::ofstream(path, std::ios::binary) << *png;
    return path.string();
}

void TriggerCapture::Describe(Type<TriggerCapture>& type) {
    type.Streamed("UseSimple", &TriggerCapture::UseSimple)
        .Streamed("layer", &TriggerCapture::layer)
        .Streamed("width", &TriggerCapture::width)
        .Streamed("height", &TriggerCapture::height);
}

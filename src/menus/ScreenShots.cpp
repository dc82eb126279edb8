/*
 * Renders a camera off screen, turns the pixels into an image with transparency and writes it as a
 * PNG. Render supplies the pixels for both capture methods: one combines a black and a white pass
 * to work out alpha, the other keeps the alpha of a single pass. WritePng then encodes and stores
 * the result. Separately, the numbering code scans a folder for the highest number in use and
 * returns the next.
 */
#include "menus/ScreenShots.h"

#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

namespace fs = std::filesystem;

// ================================================================================ capture

gfx::Image CaptureScreenshot::Render(gfx::Camera& camera, int width, int height, Color clear) {
    auto target = std::make_shared<gfx::RenderTexture>(width, height, true);
    // The camera's target, clear mode and background are remembered here and put back after the
    // read, so the caller's camera looks unchanged afterwards. The pixels must be read before the
    // target is released.
    gfx::RenderTexturePtr previousTarget = camera.Target();
    gfx::ClearMode previousClear = camera.Clear();
    Color previousBackground = camera.Background();
    camera.SetTarget(target);
    camera.SetClear(gfx::ClearMode::Color);
    camera.SetBackground(clear);
    gfx::Graphics::DrawFrame();
    gfx::Image pixels = target->ReadPixels();
    camera.SetTarget(previousTarget);
    camera.SetClear(previousClear);
    camera.SetBackground(previousBackground);
    target->Release();
    return pixels;
}

gfx::Image CaptureScreenshot::Combine(const gfx::Image& black, const gfx::Image& white) {
    gfx::Image out;
    out.width = black.width;
    out.height = black.height;
    out.rgba.assign(black.rgba.size(), 0);
    for (size_t p = 0; p + 3 < black.rgba.size() && p + 3 < white.rgba.size(); p += 4) {
        // Only the red channel is needed, since both backgrounds are grey. For half-transparent
        // red, black gives (128, 0, 0) and white (255, 127, 127): alpha is 128/255 - 1 + 1, about
        // 0.502, and 128 / 0.502 brings red back to 255, so the result is (255, 0, 0, 128).
        float alpha = float(black.rgba[p]) / 255.f - float(white.rgba[p]) / 255.f + 1.f;
        // An untouched pixel reads 0 over black and 255 over white, so alpha is 0. Skipping it
        // avoids a division by zero and leaves the pixel at its initial zeros.
        if (alpha <= 0) continue;
        for (size_t c = 0; c < 3; ++c)
            out.rgba[p + c] = uint8_t(std::clamp(float(black.rgba[p + c]) / alpha, 0.f, 255.f) + 0.5f);
        out.rgba[p + 3] = uint8_t(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    }
    return out;
}

bool CaptureScreenshot::WritePng(const gfx::Image& image, const std::string& path) {
    // Encoding comes before the file is opened, so an image that fails to encode does not truncate
    // an existing file.
    auto png = io::Png::Encode(image.width, image.height, image.rgba, false);
    if (!png) return false;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered bytes out before the stream state is tested, so a late write error
    // also gives false. A folder that could not be made shows up here too, as a file that did not
    // open.
    return bool(file.write(png->data(), std::streamsize(png->size())).flush());
}

void CaptureScreenshot::CaptureTransparentScreenshot(gfx::Camera& camera, int width, int height,
                                                     const std::string& path) {
    // The two passes are separate frames, and the alpha is right only where the scene looks the
    // same in both.
    gfx::Image black = Render(camera, width, height, Color(0, 0, 0, 1));
    gfx::Image white = Render(camera, width, height, Color(1, 1, 1, 1));
    WritePng(Combine(black, white), path);
}

void CaptureScreenshot::SimpleCaptureTransparentScreenshot(gfx::Camera& camera, int width, int height,
                                                           const std::string& path) {
    WritePng(Render(camera, width, height, Color(0, 0, 0, 0)), path);
}

std::string ScreenShots::Path() { return io::Folders::Profile() + "/Screenshots"; }

std::string ScreenShots::GetFileNumber() { return GetFileNumber(Path()); }

std::string ScreenShots::GetFileNumber(const std::string& folder) {
    int highest = 0;
    std::error_code error;
    // With the error argument, a missing folder yields an empty loop instead of an exception, and
    // the result is "0001".
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string stem = entry.path().stem().string();
        // A stem needs at least one character before its four digits: "shot0012" counts as 12,
        // while "0012" is passed over.
        if (stem.size() <= 4) continue;
        int number = 0;
        try {
            size_t used = 0;
            number = std::stoi(stem.substr(stem.size() - 4), &used);
            // stoi stops at the first non-digit, so "12ab" would read as 12 with two characters
            // used. Requiring all four rejects it.
            if (used != 4) number = 0;
        } catch (const std::exception&) {
            number = 0;
        }
        highest = std::max(highest, number);
    }
    return fmt::format("{:04}", highest + 1);
}

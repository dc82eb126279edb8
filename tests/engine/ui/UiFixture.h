#pragma once
#include "ProgramWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/render/Graphics.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/DrawList.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

/// The rectangle that a draw list's vertices cover.
inline Rect Extent(const ui::DrawList& list) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : list.Vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

/// A real window of the given size with the renderer and the UI pass on it, for the tests that read
/// pixels. It stays open for the whole program, as the renderer does: a suite after the first takes the
/// same window at its own size. Answers null, with a failure recorded, when there is no window.
inline device::Window* DrawingWindow(const char* title, int width, int height) {
    std::string error;
    device::Window* window = program_window::Open(width, height, error);
    if (!window) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    window->SetTitle(title);
    if (const char* data = std::getenv("HV_DATA")) ui::Fonts::SetFolder(std::string(data) + "/fonts");
    ui::UiRenderer::Install();
    return window;
}

/// An empty scene with a 1080x1920 screen and one canvas at scale 1.
class UiTest : public ::testing::Test {
public:
    Ref<Object> myCanvas;
    void SetUp() override {
        if (const char* data = std::getenv("HV_DATA")) ui::Fonts::SetFolder(std::string(data) + "/fonts");
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        ui::Canvas::SetScreenSize({1080, 1920});
        myCanvas = Object::Create("Canvas");
        myCanvas->AddComponent<ui::Canvas>();
    }
    void TearDown() override { Engine::Shutdown(); }

    /// A child with a RectTransform.
    static Ref<ui::RectTransform> Child(const Ref<Object>& parent, const char* name = "Child") {
        auto o = Object::Create(name, parent);
        return o->AddComponent<ui::RectTransform>();
    }
    Ref<ui::RectTransform> Root() const { return myCanvas->GetComponent<ui::RectTransform>(); }
};

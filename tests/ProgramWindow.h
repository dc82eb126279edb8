#pragma once
// The one hidden window of a test program, with the renderer started on it. Every suite that draws
// shares it: a second window would bring a second GL context, in which the objects that the renderer
// and the interface made in the first (shaders, atlases, vertex arrays) do not exist.

#include "engine/device/Window.h"
#include "engine/render/Graphics.h"

#include <memory>
#include <string>

namespace program_window {

/// The window at this size: opened (and the renderer started) by the first call, resized by a later
/// call that asks for another size. Null, with `error` saying why, when it cannot open.
inline device::Window* Open(int width, int height, std::string& error) {
    static std::unique_ptr<device::Window> window;
    if (!window) {
        window = device::Window::Open({"test", width, height, false, false}, error);
        if (!window) return nullptr;
    } else if (window->Size() != IVec2(width, height)) {
        window->SetSize(width, height);
    }
    if (!gfx::Graphics::Start()) {
        error = "the renderer did not start";
        return nullptr;
    }
    return window.get();
}

} // namespace program_window

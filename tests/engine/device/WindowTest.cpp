/*
 * Opens a real window with a GL context, resizes it, switches vertical sync and closes it,
 * checking that Window::Current follows its lifetime.
 */
#include "engine/device/Window.h"

#include "engine/core/FramePace.h"

#include "DriverAllocations.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

TEST(WindowTest, OpensAPortraitContextAndResizes) {
    std::string error;
    std::unique_ptr<device::Window> window;
    {
        // Covers only the opening; the window is declared outside this block so that it outlives
        // it.
        DriverAllocations quiet;
        window = device::Window::Open({"window test", 54, 96, true}, error);
    }
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(device::Window::Current(), window.get());
    IVec2 version = window->GlVersion();
    // At least version 3.1: a higher major number passes with any minor one.
    EXPECT_TRUE(version.x > 3 || (version.x == 3 && version.y >= 1)) << version.x << "." << version.y;
    EXPECT_EQ(window->DrawableSize(), IVec2(54, 96));
    window->SetSize(60, 100);
    EXPECT_EQ(window->Size(), IVec2(60, 100));
    // The window follows the vertical-sync count that the game sets.
    FramePace::SetVSyncCount(0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    FramePace::SetVSyncCount(1);
    EXPECT_NE(SDL_GL_GetSwapInterval(), 0);
    FramePace::SetVSyncCount(0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    window->Swap();
    window.reset();
    EXPECT_EQ(device::Window::Current(), nullptr);
}

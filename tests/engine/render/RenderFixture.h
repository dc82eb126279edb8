#pragma once
// Tests that draw: one hidden window and context for the whole test program, an empty scene for each
// test, and helpers to read back pixels and keep a picture of what was drawn.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 96, H = 160;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Draws one frame and answers the window's pixels (rows from the top).
    gfx::Image Draw();
    /// A camera at `position` looking along +z.
    Ref<gfx::Camera> MakeCamera(Vec3 position = {0, 0, -5}, bool orthographic = false, float size = 5);
    /// A renderer of a unit quad (1 x 1 m, facing -z) with an unlit colour.
    Ref<gfx::MeshRenderer> MakeQuad(Vec3 position, Color color, float scale = 1);
    static gfx::MeshPtr QuadMesh();
    /// Saves a picture beside the test program for a person to look at.
    static void Save(const gfx::Image& image, const std::string& name);

    /// The pixel at x from the left and y from the TOP, as a colour.
    static Color At(const gfx::Image& image, int x, int y);
    static bool Near(Color a, Color b, float tolerance = 0.03f);

    static device::Window* theWindow;
};

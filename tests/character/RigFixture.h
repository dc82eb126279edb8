#pragma once
#include "character/CharacterTypes.h"
#include "engine/device/Window.h"
#include "engine/render/Graphics.h"
#include "foundation/FoundationFixture.h"

#include <cstdlib>
#include <memory>

/// The foundation's fixture with the character layer's types registered.
class RigTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RegisterCharacterTypes();
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

/// Characters carry materials, which need a drawing context: one hidden window for the whole program.
class DrawingRigTest : public RigTest {
protected:
    static constexpr int W = 540, H = 960;
    static inline std::unique_ptr<device::Window> theWindow;

    static void SetUpTestSuite() {
        if (theWindow) return;
        std::string error;
        theWindow = device::Window::Open({"test", W, H, false, false}, error);
        ASSERT_TRUE(theWindow) << error;
        ASSERT_TRUE(gfx::Graphics::Start());
    }
    void SetUp() override {
        ASSERT_TRUE(theWindow);
        RigTest::SetUp();
    }
    static std::string CharactersFolder() {
        const char* data = std::getenv("HV_DATA");
        return std::string(data ? data : "build/data") + "/characters";
    }
};

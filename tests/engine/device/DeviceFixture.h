#pragma once
#include "engine/core/CoreFixture.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

/// A 540x960 screen with no input pending; frames run the event pass.
class DeviceTest : public CoreTest {
protected:
    void SetUp() override {
        device::Screen::Reset();
        device::Input::Reset();
        device::Events::Install();
        CoreTest::SetUp();
    }
};

#pragma once
#include "character/CharacterTypes.h"
#include "foundation/FoundationFixture.h"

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

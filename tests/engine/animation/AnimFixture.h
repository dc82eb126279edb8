#pragma once
#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>

/// Each test starts on an empty loaded scene with a small rig: Rig > Hips > Arm > Hand > Finger, and
/// Hips > Head, every bone 0.3 above or beside its parent.
class AnimTest : public ::testing::Test {
protected:
    Ref<Object> rig, hips, arm, hand, finger, head;

    void SetUp() override {
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        rig = Object::Create("Rig");
        hips = Object::Create("Hips", rig);
        hips->SetLocalPosition({0, 1, 0});
        arm = Object::Create("Arm", hips);
        arm->SetLocalPosition({0.2f, 0.4f, 0});
        hand = Object::Create("Hand", arm);
        hand->SetLocalPosition({0.3f, 0, 0});
        finger = Object::Create("Finger", hand);
        finger->SetLocalPosition({0.1f, 0, 0});
        head = Object::Create("Head", hips);
        head->SetLocalPosition({0, 0.6f, 0});
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }

    /// A clip that holds every listed bone at one rotation about y (degrees), over one second.
    static std::shared_ptr<anim::Clip> Hold(std::string name, std::vector<std::string> bones, float degrees) {
        auto c = std::make_shared<anim::Clip>(std::move(name));
        for (auto& b : bones)
            c->AddRotation(b, {0, 1}, {math::AngleAxis(degrees, {0, 1, 0}), math::AngleAxis(degrees, {0, 1, 0})});
        return c;
    }
    /// A clip that turns `bone` about y from 0 to `degrees` over `seconds`.
    static std::shared_ptr<anim::Clip> Turn(std::string name, std::string bone, float degrees, float seconds,
                                            bool loop) {
        auto c = std::make_shared<anim::Clip>(std::move(name));
        c->AddRotation(
            bone, {0, seconds / 2, seconds},
            {Quat(1, 0, 0, 0), math::AngleAxis(degrees / 2, {0, 1, 0}), math::AngleAxis(degrees, {0, 1, 0})});
        c->SetLooping(loop);
        return c;
    }
    static float YawOf(const Object& o) {
        Vec3 f = o.LocalRotation() * Vec3(0, 0, 1);
        return std::atan2(f.x, f.z) * math::RAD2DEG;
    }
};

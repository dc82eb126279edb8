#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

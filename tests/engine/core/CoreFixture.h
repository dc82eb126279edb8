#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Each test starts on an empty loaded scene and ends with everything destroyed.
class CoreTest : public ::testing::Test {
protected:
    std::vector<std::string> j; // the journal that Recorders write; outlives the scene
    void SetUp() override {
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override { Engine::Shutdown(); }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

/// Records its hooks into a shared journal.
class Recorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        if (journal) journal->push_back(tag + ":" + hook);
    }
};

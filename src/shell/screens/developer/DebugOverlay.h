#pragma once
// The developer tools that ride on the HUD and the developer scene: the debug overlay (deployment
// stage, frame rate, the story position, buttons to skip story nodes, file a bug and open the cheat
// screen), the bug-report form it opens, and the scene picker that plays a chosen story scene.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/scenes/SceneInfo.h"

#include <array>
#include <string>
#include <vector>

namespace ui {
class Dropdown;
class InputField;
class Text;
} // namespace ui

/// A ring of the last ten frame durations shown as "0050 fps" and "20.0 ms" twice a second.
class FrameStatistics {
public:
    static constexpr int DELTA_HISTORY_SIZE = 10;
    static constexpr float FPS_UPDATE_COOLDOWN = 0.5f;

    void Start(double now) { myFpsUpdateCooldownEnds = now; }
    /// Stores the frame's duration; true (with the texts) when the display is due.
    bool Add(float delta, double now, std::string& fps, std::string& ms);

private:
    std::array<float, DELTA_HISTORY_SIZE> myDeltaHistory{};
    int myDeltaIndex = 0;
    double myFpsUpdateCooldownEnds = 0;
};

class DebugOverlay : public Component {
public:
    Ref<ui::Text> myBuildText, myFpsText, myDeltaText;
    Ref<Object> myInGameStuff;
    Ref<ui::Text> myChapterText, mySceneText, myNodeText;
    Ref<Object> mySubmitPanel;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BugButtonPressed();
    void NextButtonPressed();
    void AttemptCompletionPressed();
    void OpenCheatMenu();

private:
    FrameStatistics myStatistics;
    bool myFirstFrame = true;
};

/// The overlay's bug form: the book and a one-line summary; submit hides the form, captures the
/// screen and files the report.
class BugSubmitOverlay : public Component {
public:
    Ref<ui::Dropdown> myBookDropDown;
    Ref<ui::InputField> myTextField;

    void Start() override;
    void SubmitBug();

private:
    Task<> FillBooks();
};

/// The developer scene's scene picker: one button per scene, each plays its scene directly.
class DebugMenu : public Component {
public:
    /// The frame rate that the picker asks for, with vertical sync off, once it stands.
    static constexpr int PICKER_FRAME_RATE = 10000;

    Ref<Object> mySceneSelectionPanel;
    Ref<Object> mySceneSelectionButtonContainer;
    Ref<Object> mySceneSelectionButtonTemplate;
    std::vector<SceneInfo> myScenes;
    Ref<ui::Text> myFpsText, myDeltaText;

    void Awake() override;
    void Update() override;
    void OnSceneButtonClicked(SceneInfo scene);
    /// Every scene of the built-in books, in order: the picker's list in the developer scene.
    static std::vector<SceneInfo> BuiltInScenes();

private:
    FrameStatistics myStatistics;
};

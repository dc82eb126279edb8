/*
 * Drives the developer displays from per-frame updates and button presses. DebugOverlay polls the
 * current scene each frame to show or hide its story section, while BugSubmitOverlay gathers the
 * form's fields and the story position into a detached report task. DebugMenu builds its buttons
 * once in Awake, and a click hides the panel and starts the chosen scene. Both frame-rate displays
 * feed their own FrameStatistics, which has to be started with the same real-time clock that later
 * calls pass in.
 */
#include "shell/screens/developer/DebugOverlay.h"

#include "engine/core/Clock.h"
#include "engine/core/FramePace.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Utils.h"
#include "menus/BuildSettings.h"
#include "menus/Menu.h"
#include "online/OnlineHooks.h"
#include "online/tracker/BugSubmit.h"
#include "sceneplayer/SceneLoader.h"
#include "shell/app/GameManager.h"
#include "storygraph/StageManager.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

// ================================================================================ FrameStatistics

bool FrameStatistics::Add(float delta, double now, std::string& fps, std::string& ms) {
    // The sample is stored before the cooldown check, so frames between two refreshes still enter
    // the average. The index wraps from 9 to 0 and overwrites the oldest duration.
    myDeltaIndex = (myDeltaIndex + 1) % DELTA_HISTORY_SIZE;
    myDeltaHistory[size_t(myDeltaIndex)] = delta;
    if (now < myFpsUpdateCooldownEnds) return false;
    // The next refresh is counted from now rather than from the old deadline, so a long stall
    // leads to one refresh and not a burst of overdue ones.
    myFpsUpdateCooldownEnds = now + FPS_UPDATE_COOLDOWN;
    float sum = 0;
    for (float d : myDeltaHistory) sum += d;
    float average = sum / DELTA_HISTORY_SIZE;
    // A zero average, as when all stored durations are 0, shows 0 fps instead of dividing by zero.
    fps = fmt::format("{:04.0f} fps", average > 0 ? 1.f / average : 0.f);
    ms = fmt::format("{:.1f} ms", average * 1000.f);
    return true;
}

// ================================================================================ DebugOverlay

void DebugOverlay::Awake() {
    // A missing text is only logged; Update tests each reference again before it writes.
    if (!myChapterText) Log::Error("DebugOverlay", "Awake", "myChapterText is missing");
    if (!mySceneText) Log::Error("DebugOverlay", "Awake", "mySceneText is missing");
    if (!myNodeText) Log::Error("DebugOverlay", "Awake", "myNodeText is missing");
}

// The cooldown ends at the start time itself, so the first Update already shows figures.
void DebugOverlay::Start() { myStatistics.Start(Clock::RealTime()); }

void DebugOverlay::Update() {
    if (myFirstFrame) {
        myFirstFrame = false;
        auto settings = BuildSettings::Settings();
        if (myBuildText && settings) myBuildText->SetText(Enums::Name(settings->DeploymentStage));
    }
    std::optional<OnlineHooks::SceneIds> scene = OnlineHooks::CurrentScene();
    // A scene without a series counts as being outside a story, just like no scene at all.
    bool inStory = scene && !scene->series.empty();
    if (inStory) {
        if (myInGameStuff && !myInGameStuff->ActiveSelf()) myInGameStuff->SetActive(true);
        if (myChapterText) myChapterText->SetText(scene->chapter);
        if (mySceneText) mySceneText->SetText(scene->scene);
        // Without a stage or a current graph the node text keeps what it last showed.
        if (auto stage = StageManager::Instance(); stage && stage->CurrentGraph() && myNodeText)
            myNodeText->SetText(stage->CurrentGraph()->CurrentNodeName());
    } else {
        if (myInGameStuff && myInGameStuff->ActiveSelf()) myInGameStuff->SetActive(false);
        // Outside a story the bug form is closed on every frame, so a form opened there by
        // BugButtonPressed stays up only until the next Update.
        if (mySubmitPanel && mySubmitPanel->ActiveSelf()) mySubmitPanel->SetActive(false);
    }
    std::string fps, ms;
    if (myStatistics.Add(Clock::UnscaledDeltaTime(), Clock::RealTime(), fps, ms)) {
        if (myFpsText) myFpsText->SetText(fps);
        if (myDeltaText) myDeltaText->SetText(ms);
    }
}

void DebugOverlay::BugButtonPressed() {
    if (mySubmitPanel) mySubmitPanel->SetActive(!mySubmitPanel->ActiveSelf());
}

void DebugOverlay::NextButtonPressed() {
    if (auto stage = StageManager::Instance()) stage->Skip();
}

void DebugOverlay::AttemptCompletionPressed() {
    if (auto stage = StageManager::Instance()) stage->SkipToCompletion();
}

void DebugOverlay::OpenCheatMenu() {
    if (auto manager = Menu::MenuManager::Instance()) manager->Open("CheatMenu", GameManager::Context());
}

// ================================================================================ BugSubmitOverlay

void BugSubmitOverlay::Start() { FillBooks().Detach(); }

Task<> BugSubmitOverlay::FillBooks() {
    std::vector<std::string> books = co_await BugSubmit::StartOverlay();
    if (!myBookDropDown) co_return;
    // The fetched names are appended to the options already in the list, so existing entries keep
    // their indices. The reference is tested after the wait, when the list is about to be used.
    std::vector<ui::Dropdown::Option> options = myBookDropDown->Options();
    for (auto& b : books) options.push_back({b, nullptr});
    myBookDropDown->SetOptions(std::move(options));
}

void BugSubmitOverlay::SubmitBug() {
    std::optional<OnlineHooks::SceneIds> scene = OnlineHooks::CurrentScene();
    std::string summary = myTextField ? myTextField->GetText() : std::string();
    std::string book;
    // The selected index is checked against both ends of the list; with no valid selection the
    // report goes out with an empty book name.
    if (myBookDropDown && myBookDropDown->Value() >= 0 &&
        size_t(myBookDropDown->Value()) < myBookDropDown->Options().size())
        book = myBookDropDown->Options()[size_t(myBookDropDown->Value())].text;
    std::string node;
    if (auto stage = StageManager::Instance()) {
        // The node comes from the first runtime graph, whereas the overlay's node text shows the
        // stage's current graph. It stays empty if there is none.
        auto graphs = stage->GetRuntimeGraphs();
        if (!graphs.empty() && graphs.front()) node = graphs.front()->CurrentNodeName();
    }
    // The form has to be hidden before the report starts, or it could appear in the captured
    // screen. All field values have been read by then.
    GetObject().SetActive(false);
    BugSubmit::SubmitFromGame(book, summary, scene ? scene->chapter : "", scene ? scene->scene : "", node).Detach();
}

// ================================================================================ DebugMenu

void DebugMenu::Awake() {
    // Keeps the whole hierarchy above the menu alive when another scene is loaded, not just this
    // component's object.
    Object::DontDestroyOnLoad(Ref<Object>(GetObject().Root().SelfRef()));
    // Buttons are made only here, so myScenes must be filled before Awake runs; scenes added later
    // get no button.
    if (mySceneSelectionButtonTemplate && mySceneSelectionButtonContainer)
        for (const SceneInfo& scene : myScenes) {
            Ref<Object> button = Object::Instantiate(*mySceneSelectionButtonTemplate, mySceneSelectionButtonContainer);
            button->SetActive(true);
            if (auto label = button->GetComponentInChildren<ui::Text>(true)) label->SetText(scene.ToString());
            if (auto b = button->GetComponent<ui::Button>()) {
                Ref<DebugMenu> self = Self<DebugMenu>();
                // The handler holds its own copy of the scene, since the loop variable is a
                // reference into myScenes. The menu reference is tested at click time because the
                // menu may be gone by then.
                b->onClick.Add([self, scene] {
                    if (self) self->OnSceneButtonClicked(scene);
                });
            }
        }
    myStatistics.Start(Clock::RealTime());
    // The picker measures how fast a scene can run: no waiting for the display, and no pace of the game's.
    FramePace::SetVSyncCount(0);
    FramePace::SetTargetFrameRate(PICKER_FRAME_RATE);
}

void DebugMenu::Update() {
    std::string fps, ms;
    if (myStatistics.Add(Clock::UnscaledDeltaTime(), Clock::RealTime(), fps, ms)) {
        if (myFpsText) myFpsText->SetText(fps);
        if (myDeltaText) myDeltaText->SetText(ms);
    }
}

void DebugMenu::OnSceneButtonClicked(SceneInfo scene) {
    Log::Write(LogLevel::Log, "[DebugMenu] [OnSceneButtonClicked] '" + scene.ToString() + "'");
    if (mySceneSelectionPanel) mySceneSelectionPanel->SetActive(false);
    // The task is detached, so the click handler doesn't wait for the scene to finish.
    SceneLoader::PlayScene(scene).Detach();
}

std::vector<SceneInfo> DebugMenu::BuiltInScenes() {
    namespace fs = std::filesystem;
    using Location = SceneInfo::FileLocation;
    // The built-in books lie as series/book/chapter/scene folders under the read-only content.
    auto folders = [](const fs::path& parent, std::string_view prefix) {
        std::vector<std::string> names;
        std::error_code error;
        // The error code makes a missing or unreadable folder yield an empty listing instead of an
        // exception, so that branch simply adds no scenes.
        for (const auto& entry : fs::directory_iterator(parent, error))
            if (entry.is_directory() && entry.path().filename().string().starts_with(prefix))
                names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order, so sorting keeps the picker's list stable.
        // The comparison is by character: "SN10" comes before "SN2", but "SN02" before "SN10".
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<SceneInfo> scenes;
    fs::path root = SceneInfo::GetRootPath(Location::LOCAL);
    // Each level lists only folders with its own prefix, so a path such as SR01/BK01/CH02/SN03
    // yields one scene and stray folders are skipped. The nesting orders the result by series,
    // then book, chapter and scene.
    for (const auto& series : folders(root, "SR"))
        for (const auto& book : folders(root / series, "BK"))
            for (const auto& chapter : folders(root / series / book, "CH"))
                for (const auto& scene : folders(root / series / book / chapter, "SN"))
                    scenes.emplace_back(series, book, chapter, scene, Location::LOCAL);
    return scenes;
}

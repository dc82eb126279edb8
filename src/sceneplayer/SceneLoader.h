#pragma once
// Turns a SceneInfo into a playable scene: its texts, book, set, characters with their outfits and
// story graph, then the assets those steps queued and the character renders, and finally lets the
// stage manager start the graphs. It also remembers the scene being played, so that story nodes,
// decisions and analytics can ask for the current book and chapter. Static; main thread only.

#include "engine/core/Task.h"
#include "foundation/scenes/SceneInfo.h"

#include <functional>
#include <string>

class SceneLoader {
public:
    /// Progress in percent (0 to 100) and what the load is doing.
    using OnSceneLoadProgress = std::function<void(float progress, const std::string& description)>;

    /// Called with true when a load has finished well. Assigning replaces the listener.
    static inline std::function<void(bool)> OnSceneLoaded;
    /// Called by ClearScene.
    static inline std::function<void()> OnSceneCleared;

    /// Loads and stages the scene, then starts the graphs; calls back once with the result.
    static Task<> PlayScene(SceneInfo sceneInfo, std::function<void(bool)> onSceneLoaded = {});
    /// True when loaded, false when the set failed; other failures fail the task.
    static Task<bool> LoadScene(SceneInfo sceneInfo);
    /// Whether the scene's chapter holds the scene: a set file that names a set, without which the
    /// load would fail. Read from the chapter archive for downloaded content, else from its folder.
    static Task<bool> HasScene(SceneInfo sceneInfo);
    /// Destroys Subset, Subhuman and Subplot, empties the current scene and raises OnSceneCleared.
    static void ClearScene();

    static SceneInfo CurrentSceneInfo();
    /// Series id + book id (SR0001BK0002); empty outside a story scene.
    static std::string GetBookID();
    static std::string GetBookPath(bool absolute);
    static std::string GetChapterPath(bool absolute);
    static std::string GetScenePath(bool absolute);

    /// Adds a progress listener; the answer removes it again.
    static int AddProgressCallback(OnSceneLoadProgress callback);
    static void RemoveProgressCallback(int id);
};

// Stand-in until the scene loader lands: it remembers the scene and reports it played.
#include "sceneplayer/SceneLoader.h"

#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"

void SceneLoader::ClearScene() {
    if (auto human = Subhuman::Instance()) Object::Destroy(human->ObjectRef());
    if (auto set = Subset::Instance()) Object::Destroy(set->ObjectRef());
    if (auto plot = Subplot::Instance()) Object::Destroy(plot->ObjectRef());
    CurrentScene::Clear();
    if (OnSceneCleared) OnSceneCleared();
}

Task<> SceneLoader::PlayScene(SceneInfo sceneInfo, std::function<void(bool)> onSceneLoaded) {
    CurrentScene::Set(sceneInfo);
    bool ok = sceneInfo.HasSafeIds() && !sceneInfo.IsEmpty();
    if (onSceneLoaded) onSceneLoaded(ok);
    co_return;
}

SceneInfo SceneLoader::CurrentSceneInfo() { return CurrentScene::Get(); }

#include "sceneplayer/SceneLoader.h"

#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"

void SceneLoader::ClearScene() {
    if (auto human = Subhuman::Instance()) Object::Destroy(human->ObjectRef());
    if (auto set = Subset::Instance()) Object::Destroy(set->ObjectRef());
    CurrentScene::Clear();
}

Task<> SceneLoader::PlayScene(SceneInfo info, std::function<void(bool success)> done) {
    CurrentScene::Set(info);
    if (done) done(info.HasSafeIds() && !info.IsEmpty());
    co_return;
}

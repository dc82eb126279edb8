#include "sceneplayer/ScenePlayerTypes.h"

#include "engine/core/Reflect.h"

void RegisterScenePlayerTypes() {}

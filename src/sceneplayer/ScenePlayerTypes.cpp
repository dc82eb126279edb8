#include "sceneplayer/ScenePlayerTypes.h"

#include "engine/core/Reflect.h"
#include "sceneplayer/Subhuman.h"

void RegisterScenePlayerTypes() { Types::Register<Subhuman>("Subhuman"); }

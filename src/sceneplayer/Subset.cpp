#include "sceneplayer/Subset.h"

Task<> Subset::Load(SubsetConfig config) {
    myConfig = std::move(config);
    myLoaded = !myConfig.SetName.empty();
    co_return;
}

#include "customization/CustomizationTypes.h"

#include "engine/core/Reflect.h"

void RegisterCustomizationTypes() {}

#include "customization/CustomizationTypes.h"

#include "customization/closet/ClosetTypes.h"
#include "engine/core/Reflect.h"

void RegisterCustomizationTypes() { RegisterClosetTypes(); }

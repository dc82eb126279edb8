#include "shell/ShellTypes.h"

#include "engine/core/Reflect.h"

void RegisterShellTypes() {}

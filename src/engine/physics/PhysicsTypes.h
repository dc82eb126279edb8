#pragma once
// Registers the physics module's components with reflection, so that files can name them.

namespace phys {
void RegisterTypes();
}

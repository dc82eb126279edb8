#pragma once
// Registers the animation module's components with reflection, so that files can name them.

namespace anim {
void RegisterTypes();
}

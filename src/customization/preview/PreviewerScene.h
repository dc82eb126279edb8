#pragma once
// The developer's stand-alone preview scene "Previewer": one dressed character posed under the
// preview's light, a cel-shading light helper, and a mirror that follows the character.

void RegisterPreviewerScene();

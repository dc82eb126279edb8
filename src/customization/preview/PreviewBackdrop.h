#pragma once
// The set that the customization previews stand the character in: a lit arch just behind the
// figure and, for the closet, a panelled wall in the night greens glowing warm around the arch, with
// a floor that fades into the dark. Both are unlit meshes that only the preview cameras draw.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Object;

namespace PreviewBackdrop {

/// The arch, `scale` times its full size (1.5 m wide), its foot at `feet` and `behind` metres beyond.
void Arch(const Ref<Object>& parent, Vec3 feet, float behind, float scale = 1);
/// The wall `behind` metres beyond the feet, with the floor running from it to the camera.
void Wall(const Ref<Object>& parent, Vec3 feet, float behind);

/// The wall's colour at (x, y) metres from the foot of its centre line: lit near the arch, dark at
/// the edges and the floor, darker in the seams between its panels.
Color WallColor(float x, float y);

} // namespace PreviewBackdrop

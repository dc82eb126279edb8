#pragma once
// Heads: one lofted skull-and-face grid per gender and eye shape, with the face's variety as blend
// shapes (head shapes, noses, mouths, teeth, volume, smiles, blinks). Eyes, brows and lips are painted:
// the head's texture holds the eyes, and brows and lips are separate layers that the game composites.
// The mouth is modelled: the lips part along the painted lip line over a lined mouth with teeth and a
// tongue, the jaw bone carries the lower half, and MouthClosed brings the lips together. Space: the
// head is modelled in millimetres about eye level and placed on the rig.

#include "Loft.h"
#include "Paint.h"

#include <memory>

namespace forge {

struct Face {
    float masculine = 0;
    int eyeShape = 0; // 0..3
    // Blend-shape axes, 0 at rest.
    int headShape = 0; // 0..2 (a shape per non-zero value)
    int nose = 0, mouth = 0, teeth = 0;
    float volume = 0, faceVolume = 0, neckMale = 0, mouthClosed = 0, smileL = 0, smileR = 0, blinkL = 0, blinkR = 0;
};

/// Builds the head mesh for f (its shapes are added by HeadPiece).
Piece HeadGeometry(const Face& f);
/// The head with every blend shape the game needs, named as the items name them.
Piece HeadPiece(float masculine, int eyeShape);
/// Facial hair: a shell over jaw, chin and lip, carrying the head's shapes.
struct BeardRow {
    const char* name;
    float lift;    // mm off the skin
    float chin;    // extra mm at the chin
    float density; // coverage alpha
};
const std::vector<BeardRow>& BeardRows();
Piece BeardPiece(const BeardRow& row);
/// The beard "_BaseMap" in head UVs: R ramp position, A coverage.
std::unique_ptr<Canvas> PaintBeard(const BeardRow& row);
vec2 HeadUv(vec2 mm);

/// Millimetres of head space to world metres.
vec3 HeadToWorld(vec3 mm);

/// Head textures: the base (skin shading with eyes, and below the face the teeth, the mouth's lining and
/// the tongue), and the layers.
struct HeadPaint {
    std::unique_ptr<Canvas> base, brows, lips, blush, masks;
};
/// In the layout every head shares; the iris is grey, for the eye colour to tint.
HeadPaint PaintHead(float masculine);

} // namespace forge

namespace forge {
/// The face's composited layers, all in head UVs (alpha is the layer's strength, colour white so
/// that the kernels tint it): eyebrows, freckles, blush, eyeliner, eyeshadow, lipstick, stubble,
/// hairlines; and the template's masks and normal maps. `emit` receives each under its file name.
void PaintFaceLayers(float masculine, const std::function<void(const std::string&, const Canvas&)>& emit);
} // namespace forge

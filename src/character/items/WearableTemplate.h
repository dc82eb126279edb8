#pragma once
// The object templates of worn things (clothing, hats, glasses, hair, beards), assembled from the
// generated model files by a small descriptor beside them:
//
//   {"Template": "Wearable", "Model": "Cap01_F.glb", "Texture": "Cap01Navy.png", "Kind": "Skinned",
//    "Shade": 0, "Components": {"Hat": {"myHatType": "Rimmed", "myHideHair": false}}}
//
// "Skinned" garments are bound to the character's own bones when worn: the template's root carries
// the skinned renderer without bones, and the components (Top, Hat, ShoeEquippable) beside it. "Hair"
// brings its own bones, placed in the head bone's space, with the spring chains its nodes describe
// and a Hair component on the root. "Rigid" things (glasses) are plain meshes made in the space of the bone they are
// worn under. Paths are relative to the descriptor; models and pictures are shared by every character through the
// resource store.

class WearableTemplate {
public:
    /// Registers the "Wearable" kind with the template store (once).
    static void Register();
};

#pragma once
// Hair styles as a tight cap on the skull plus locks: splines through azimuth, elevation and lift
// above the scalp, triangular in section, sharing one wave. Each lock's place in the hair texture
// (column per lock, row along it) gives the "_BaseMap" its ramp, highlight and ombre encoding:
// R ramp position, G highlight mask, B ombre position (root 0, tip 1), A coverage.

#include "Loft.h"
#include "Paint.h"

#include <memory>

namespace forge {

/// The game wears hair and glasses under the head bone turned this many degrees about x.
constexpr float WORN_HEAD_TILT = 1.005f;
/// The head bone's world placement turned by that tilt: the space hair and glasses are authored in.
mat4 WornHeadSpace();

/// The style's mesh with its own skeleton: a root at the origin of the worn head space and spring
/// chains (three bones, axis -x, curves in the node extras) along its long locks. The mesh stays in
/// world space until WriteGlb; `InHeadSpace` moves it into the worn head space.
Piece HairPiece(const std::string& style, float masculine);
void RigHair(Piece& hair, const std::vector<std::vector<vec3>>& lockPaths);
void InHeadSpace(Piece& p);
/// The styles, short to long: crops, bob, long, tied, braided, curly, coily.
const std::vector<std::string>& HairStyles();
/// The hair "_BaseMap" shared by every style.
std::unique_ptr<Canvas> PaintHairMap();

} // namespace forge

namespace forge {
/// Adds the hat shapes every hair needs: "RimmedHat" (pressed under a brim), "FullCoverage" (flat to
/// the skull under a beanie) and "ExposedCrown" (the crown pulled down under a cap's band).
void AddHatShapes(Piece& hair);
} // namespace forge

namespace forge {
struct HeadwearRow {
    const char* name;
    const char* slot; // "hat" or "glasses"
    const char* type; // hat type the game reads (Cap, Beanie, Brimmed) or "Glasses"
    bool hidesHair;
};
const std::vector<HeadwearRow>& HeadwearRows();
/// Hats are skinned to the head bone (shape "FaceVolume"); glasses are rigid, in head-bone space.
Piece HeadwearPiece(const HeadwearRow& row, float masculine);
} // namespace forge

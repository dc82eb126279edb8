#pragma once
// Hair styles as a tight cap on the skull plus locks: splines through azimuth, elevation and lift
// above the scalp, triangular in section, sharing one wave. Each lock's place in the hair texture
// (column per lock, row along it) gives the "_BaseMap" its ramp, highlight and ombre encoding:
// R ramp position, G highlight mask, B ombre position (root 0, tip 1), A coverage.

#include "Loft.h"
#include "Paint.h"

#include <memory>

namespace forge {

Piece HairPiece(const std::string& style, float masculine);
/// The hair "_BaseMap" shared by every style.
std::unique_ptr<Canvas> PaintHairMap();

} // namespace forge

namespace forge {
/// Adds the hat shapes every hair needs: "RimmedHat" (pressed under a brim), "FullCoverage" (flat to
/// the skull under a beanie) and "ExposedCrown" (the crown pulled down under a cap's band).
void AddHatShapes(Piece& hair);
} // namespace forge

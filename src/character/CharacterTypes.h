#pragma once
// Registers every reflected type and enumeration of the character layer, so that the catalogue's
// "Type" names and the template components survive static linking. Safe to call more than once.

void RegisterCharacterTypes();

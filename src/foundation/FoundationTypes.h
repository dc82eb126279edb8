#pragma once
// Registers every reflected type and enumeration of the foundation layer, so that classes named
// only by data files survive static linking. Safe to call more than once.

void RegisterFoundationTypes();

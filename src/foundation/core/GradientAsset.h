#pragma once
// A colour gradient held as a catalogue asset; the character's colour setters load it by address.
// The gradient is the asset's stored data (the files call the field "_value").

#include "engine/core/Curve.h"
#include "foundation/core/DataAsset.h"

class GradientAsset : public DataAsset {
public:
    const Gradient& Value() const { return myValue; }
    void SetValue(Gradient value) { myValue = std::move(value); }
    operator const Gradient&() const { return myValue; }

private:
    Gradient myValue;
};

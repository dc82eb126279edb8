#pragma once
// A colour gradient held as a catalogue asset; the character's colour setters load it by address.

#include "engine/core/Curve.h"
#include "foundation/core/DataAsset.h"

class GradientAsset : public DataAsset {
public:
    const Gradient& Value() const { return _value; }
    void SetValue(Gradient value) { _value = std::move(value); }
    operator const Gradient&() const { return _value; }

private:
    Gradient _value;
};

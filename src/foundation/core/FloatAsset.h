#pragma once
// A shared number with a change event: menus and characters exchange slider values through it
// without reaching for a singleton. Every assignment through SetValue notifies, also an unchanged one.

#include "engine/core/Event.h"
#include "foundation/core/DataAsset.h"

class FloatAsset : public DataAsset {
public:
    Event<float> OnValueChanged;

    float Value() const { return myValue; }
    void SetValue(float value) {
        myValue = value;
        OnValueChanged.Invoke(value);
    }
    void SetValueWithoutNotify(float value) { myValue = value; }
    operator float() const { return myValue; }

private:
    float myValue = 0;
};

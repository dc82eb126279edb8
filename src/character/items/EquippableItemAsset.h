#pragma once
// Value holders through which the closet screens share the highlighted item and its grid cell.
// Setting the held value again to the same object raises nothing.

#include "character/items/EquippableItem.h"
#include "engine/core/Event.h"

#include <memory>

template <typename V>
class ValueHolderAsset : public DataAsset {
public:
    Event<const V&> OnValueChanged;

    const V& Value() const { return myValue; }
    void SetValue(V value) {
        if (value == myValue) return;
        myValue = std::move(value);
        OnValueChanged(myValue);
    }
    operator const V&() const { return myValue; }

private:
    V myValue{};
};

class EquippableItemAsset : public ValueHolderAsset<std::shared_ptr<EquippableItem>> {};
/// Holds the grid cell component (a layer above knows its class).
class EquippableItemElementAsset : public ValueHolderAsset<Ref<Component>> {};

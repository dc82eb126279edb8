#pragma once
// Switches a piece of a set between alternative versions (a gate open or closed): each named state
// shows its own object and hides the others.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

class Variant : public Component {
public:
    struct VariantStateStruct {
        std::string state;
        Ref<Object> asset;
        static void Describe(Type<VariantStateStruct>& type);
    };

    std::string myVariantName;
    std::vector<VariantStateStruct> myVariantStates;

    /// Shows the first state's object only.
    void Awake() override;
    std::vector<std::string> States() const;
    /// Shows every state of that name and hides the rest; an unknown name changes nothing.
    void ApplyState(const std::string& name);

    static void Describe(Type<Variant>& type);
};

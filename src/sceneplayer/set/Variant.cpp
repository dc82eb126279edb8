/*
 * Hides and shows the objects of a list of named states; the active flags of those objects are the
 * only record of which state is on.
 */
#include "sceneplayer/set/Variant.h"

void Variant::VariantStateStruct::Describe(Type<VariantStateStruct>& type) {
    type.Streamed("state", &VariantStateStruct::state).Streamed("asset", &VariantStateStruct::asset);
}

void Variant::Awake() {
    for (auto& s : myVariantStates)
        if (s.asset) s.asset->SetActive(false);
    if (!myVariantStates.empty() && myVariantStates.front().asset) myVariantStates.front().asset->SetActive(true);
}

std::vector<std::string> Variant::States() const {
    std::vector<std::string> out;
    for (auto& s : myVariantStates) out.push_back(s.state);
    return out;
}

void Variant::ApplyState(const std::string& name) {
    // Looks for a match first, because a name whose states hold no object would otherwise hide
    // everything and show nothing.
    bool known = false;
    for (auto& s : myVariantStates) known = known || (s.asset && s.state == name);
    if (!known) return;
    for (auto& s : myVariantStates)
        if (s.asset) s.asset->SetActive(s.state == name);
}

void Variant::Describe(Type<Variant>& type) {
    type.Streamed("myVariantName", &Variant::myVariantName).Streamed("myVariantStates", &Variant::myVariantStates);
}

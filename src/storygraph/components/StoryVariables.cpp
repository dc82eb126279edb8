/*
 * Stores a book's variables as text in the preferences and lets story nodes write, calculate and
 * branch on them. Every access goes through StoryVariables, which adds the book's prefix to the
 * name, so equal names in different books stay apart. The components do their work in one go when
 * their node begins: the comparisons complete an out port or do nothing, and the writers save
 * without completing the node.
 */
#include "storygraph/components/StoryVariables.h"

#include "engine/io/Prefs.h"
#include "foundation/scenes/SceneInfo.h"
#include "foundation/utils/NumberText.h"
#include "storygraph/flow/Node.h"

#include <fmt/format.h>

namespace {
// Looks the port up by index at the moment of completion; if there is none, the node is left as it
// is.
void CompleteOn(Flow::NodeComponent& c, int portIndex) {
    auto node = c.GetNode();
    if (!node) return;
    if (auto port = node->GetPort(portIndex, Flow::eConnectionDir::FLOW_OUT)) node->NodeComplete(port);
}
} // namespace

// ================================================================================ StoryVariables

std::string StoryVariables::Key(const std::string& name) { return CurrentScene::BookID() + "_key_" + name; }

std::string StoryVariables::Get(const std::string& name) { return io::Prefs::GetString(Key(name)); }

void StoryVariables::Set(const std::string& name, const std::string& value) {
    io::Prefs::SetString(Key(name), value);
    io::Prefs::Save();
}

// From ten million upwards the text takes exponent form, so 10000000 becomes 1e+07. Further digits
// are lost in storage, and the next calculation starts from the rounded text.
std::string StoryVariables::FormatNumber(float value) { return fmt::format("{:.7g}", value); }

std::optional<float> StoryVariables::ParseNumber(const std::string& text) {
    // A variable that was never written reads as empty, so counters start from 0 without being set
    // up.
    if (text.empty()) return 0.f;
    return numtext::ParseFloat(text);
}

// ================================================================================ components

void SubplotStoreValueNodeComponent::BeginComponent(Flow::Graph&) { StoryVariables::Set(myKey, myValue); }

void SubplotStoreValueNodeComponent::OnCreate() {
    StoreValueNodeComponent::OnCreate();
    ColourNode();
}

// Colours the node on loading too, since OnCreate serves only newly authored components.
void SubplotStoreValueNodeComponent::OnPreLoad() {
    StoreValueNodeComponent::OnPreLoad();
    ColourNode();
}

void SubplotStoreValueNodeComponent::ColourNode() {
    if (auto node = GetNode()) node->color = StoreColor;
}

void SubplotCompareNumberNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    if (auto node = GetNode()) myPortIndex = int(node->OutPorts.size()) - 1;
}

// An empty myValue matches a variable that was never written.
void SubplotCompareValueNodeComponent::BeginComponent(Flow::Graph&) {
    if (StoryVariables::Get(myKey) == myValue) CompleteOn(*this, myPortIndex);
}

void SubplotCompareNumberNodeComponent::BeginComponent(Flow::Graph&) {
    auto value = StoryVariables::ParseNumber(StoryVariables::Get(myKey));
    // Text that is not a number fails every operator, NOT_EQUAL included.
    if (!value) return;
    bool holds = false;
    switch (myOperator) {
    // Compares exactly: 1 divided by 3 is stored as 0.3333333 and no longer equals the float it
    // came from.
    case eOperator::EQUAL: holds = *value == myValue; break;
    case eOperator::GREATER: holds = *value > myValue; break;
    case eOperator::LESS: holds = *value < myValue; break;
    case eOperator::NOT_EQUAL: holds = *value != myValue; break;
    }
    if (holds) CompleteOn(*this, myPortIndex);
}

// Reads, calculates and writes back in one step: adding 1 to an absent variable stores 1, and the
// next begin stores 2. Text that does not parse is replaced by 0 without applying the operator.
void SubplotNumberOperatorNodeComponent::BeginComponent(Flow::Graph&) {
    auto parsed = StoryVariables::ParseNumber(StoryVariables::Get(myKey));
    float value = 0;
    if (parsed) {
        value = *parsed;
        switch (myOperator) {
        case eOperator::SET: value = myFactor; break;
        case eOperator::ADD: value += myFactor; break;
        case eOperator::SUBTRACT: value -= myFactor; break;
        case eOperator::MULTIPLY: value *= myFactor; break;
        case eOperator::DIVIDE:
            // A zero factor leaves the value unchanged, so no infinity reaches the store.
            if (myFactor != 0) value /= myFactor;
            break;
        }
    }
    StoryVariables::Set(myKey, StoryVariables::FormatNumber(value));
}

void SubplotAllTrueNodeComponent::BeginComponent(Flow::Graph&) {
    // With no keys the result stays true. The loop ends at the first failed condition, and values
    // beyond the last key are ignored.
    bool all = true;
    for (size_t i = 0; i < myKeys.size() && all; ++i)
        all = i < myValues.size() && StoryVariables::Get(myKeys[i]) == myValues[i];
    if (auto node = GetNode()) node->NodeComplete(all ? "true" : "false");
}

void SubplotAllTrueNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    if (auto node = GetNode()) node->AddOutPorts({"true", "false"});
    // Both lists grow together because a key and its value are matched by position.
    myKeys.emplace_back();
    myValues.emplace_back();
}

void SubplotAllTrueNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    auto node = GetNode();
    if (!node) return;
    // Any other such component on the node's object or below it, even an inactive one, still needs
    // the shared ports. Of two, deleting the first keeps them and deleting the second removes
    // them.
    for (auto& other : node->GetObject().GetComponentsInChildren<SubplotAllTrueNodeComponent>(true))
        if (other.Get() != this) return;
    node->DeletePort(Flow::eConnectionDir::FLOW_OUT, "true");
    node->DeletePort(Flow::eConnectionDir::FLOW_OUT, "false");
}

// The port index is streamed with the rest, so a loaded comparison keeps the branch that OnCreate
// or the author chose.
void SubplotCompareNumberNodeComponent::Describe(Type<SubplotCompareNumberNodeComponent>& t) {
    t.Streamed("myKey", &SubplotCompareNumberNodeComponent::myKey)
        .Streamed("myValue", &SubplotCompareNumberNodeComponent::myValue)
        .Streamed("myOperator", &SubplotCompareNumberNodeComponent::myOperator)
        .Streamed("myPortIndex", &SubplotCompareNumberNodeComponent::myPortIndex);
}

void SubplotNumberOperatorNodeComponent::Describe(Type<SubplotNumberOperatorNodeComponent>& t) {
    t.Streamed("myKey", &SubplotNumberOperatorNodeComponent::myKey)
        .Streamed("myValue", &SubplotNumberOperatorNodeComponent::myValue)
        .Streamed("myOperator", &SubplotNumberOperatorNodeComponent::myOperator)
        .Streamed("myFactor", &SubplotNumberOperatorNodeComponent::myFactor);
}

void SubplotAllTrueNodeComponent::Describe(Type<SubplotAllTrueNodeComponent>& t) {
    t.Streamed("myKeys", &SubplotAllTrueNodeComponent::myKeys)
        .Streamed("myValues", &SubplotAllTrueNodeComponent::myValues);
}

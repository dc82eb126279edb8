/*
 * Turns streamed option records into child objects that a player can pick from, lays them out as a
 * column and tracks which one was picked. OnCreate() builds the options, Show() drops those whose
 * story condition fails, and OptionSelected() lets the option itself accept or refuse the pick.
 * The records in myOptionData are the stored form and myOptions the live one; EditorUpdate()
 * copies edited values back by index. Layout depends on the number of options, so it is worked out
 * again after the list changes in OnCreate() and Show().
 */
#include "sceneplayer/decisions/DecisionHandler.h"

#include "engine/render/Camera.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/scenes/SceneInfo.h"
#include "online/services/OnlineAnalytics.h"
#include "sceneplayer/Subtext.h"
#include "sceneplayer/decisions/DecisionOption.h"
#include "sceneplayer/decisions/DecisionPricedOptions.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"
#include "storygraph/components/StoryVariables.h"

#include <array>

std::string Decisions::TypeName(DecisionType type) { return Enums::Name(type); }

namespace {

/// The ten values of a record in the order of an option's values.
std::array<std::string*, 10> RecordValues(DecisionHandler::OptionData& r) {
    // Pointers into the record itself, so EditorUpdate() can write through them. The order is a
    // contract with DecisionOption::GetDataValues(): slot 0 is `value1`, slot 5 is `key` and slot
    // 9 is `extra1`.
    return {&r.value1, &r.value2,   &r.value3,    &r.value4,      &r.value5,
            &r.key,    &r.keyValue, &r.storedKey, &r.storedValue, &r.extra1};
}

} // namespace

// The pick flag, the loaded flag and the measured size are not copied; they start from the class's
// own initial values.
DecisionHandler::DecisionHandler(const DecisionHandler& other)
    : Component(other), myOptionData(other.myOptionData), myOptions(other.myOptions), orientation(other.orientation),
      myCurrentOption(other.myCurrentOption) {}

Ref<DecisionOption> DecisionHandler::MakeOption(Decisions::DecisionType type, Object& object) {
    using Decisions::DecisionType;
    switch (type) {
    case DecisionType::CLOTHING: return object.AddComponent<DecisionClothing>();
    case DecisionType::CLOSET: return object.AddComponent<DecisionCloset>();
    case DecisionType::MOOD: return object.AddComponent<DecisionMood>();
    case DecisionType::STYLERATING: return object.AddComponent<DecisionStyleRating>();
    case DecisionType::NORMAL: break;
    }
    // Reached by NORMAL and also by a value outside the cases above, so a record still yields an
    // option.
    return object.AddComponent<DecisionNormal>();
}

void DecisionHandler::OnCreate() {
    for (const OptionData& record : myOptionData)
        if (auto option = CreateOption(record)) myOptions.push_back(option);
    // Runs after the loop because the row height and the top of the column depend on the final
    // count; the positions given during creation are provisional.
    SetProperties();
    bLoaded = true;
}

Ref<DecisionOption> DecisionHandler::AddOption(const Ref<Flow::Node>&, const std::string& portName,
                                               Decisions::DecisionType kind) {
    OptionData record;
    record.type = kind;
    record.portName = portName;
    // Record and option are appended together, which keeps the same index valid in both lists for
    // EditorUpdate(). The node argument is not used.
    myOptionData.push_back(record);
    auto option = CreateOption(record);
    if (option) myOptions.push_back(option);
    return option;
}

// Builds an option without adding it to myOptions; the caller does that. The index is the current
// list size, so with two options present the new one has index 2 and is named "Option3".
Ref<DecisionOption> DecisionHandler::CreateOption(const OptionData& record) {
    int index = int(myOptions.size());
    auto object = Object::Create("Option" + std::to_string(index + 1), GetObject().SelfRef());
    object->SetLayer(GetObject().Layer());
    object->AddComponent<ui::RectTransform>();
    auto option = MakeOption(record.type, *object);
    option->OnCreate(record);
    option->SetBackgroundScale(float(myWidth), float(myHeight), PositionForIndex(index, SPACING));
    option->myPort = record.portName;
    option->myDecisionType = record.type;
    auto rect = object->GetComponent<ui::RectTransform>();
    // Anchors at opposite corners with zero insets stretch the option's rectangle over its whole
    // parent.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetInsets(0, 0, 0, 0);
    return option;
}

void DecisionHandler::Show(bool on) {
    GetObject().SetActive(on);
    if (!on) return;
    // Options whose condition fails are gone for the rest of the scene.
    std::vector<Ref<DecisionOption>> kept;
    for (auto& option : myOptions) {
        if (!option) continue;
        // A condition needs both parts. With key "met" and value "yes" the option is offered only
        // when the story variable "met" equals "yes"; with either part empty it is offered
        // unconditionally.
        bool offered =
            option->myKey.empty() || option->myValue.empty() || StoryVariables::Get(option->myKey) == option->myValue;
        if (offered) kept.push_back(option);
        else Object::Destroy(option->ObjectRef());
    }
    myOptions = std::move(kept);
    // The smaller list may need taller rows: five options reduced to three change from HEIGHT_MIN
    // to HEIGHT_MAX.
    SetProperties();
}

void DecisionHandler::SetProperties() {
    float w = 0, h = 0;
    if (auto camera = gfx::Camera::Main()) {
        w = float(camera->PixelWidth());
        h = float(camera->PixelHeight());
    } else {
        // Without a main camera the canvas size stands in, so the width factor still has a screen
        // to work from.
        IVec2 screen = ui::Canvas::ScreenSize();
        w = float(screen.x);
        h = float(screen.y);
    }
    float width = WIDTH * SubplotDialogNodeComponent::WidthFactor(w, h);
    // Up to three options get the tall rows; from the fourth on the low ones are used.
    float height = myOptions.size() < 4 ? float(HEIGHT_MAX) : float(HEIGHT_MIN);
    SetBackgroundScale(width, height);
}

void DecisionHandler::SetBackgroundScale(float width, float height) {
    // Both members are stored as whole numbers, so 812.6 becomes 812. They are set before the loop
    // because PositionForIndex() reads myHeight.
    myWidth = int(width);
    myHeight = int(height);
    for (size_t i = 0; i < myOptions.size(); ++i)
        if (myOptions[i]) myOptions[i]->SetBackgroundScale(width, float(myHeight), PositionForIndex(int(i), SPACING));
}

Vec2 DecisionHandler::PositionForIndex(int index, float spacing) const {
    float n = float(myOptions.size()), h = float(myHeight);
    // With height 100 and spacing 10, three options stand at 0, -110 and -220. Five give a top of
    // 2 * 110 - 10 = 210, so the rows are at 210, 100, -10, -120 and -230. From four options on
    // the last row stays at -230 and the column grows upward.
    float top = n < 4 ? 0 : (n - 3) * (spacing + h) - spacing;
    return {0, top - float(index) * (spacing + h)};
}

// Makes the decision pickable again from the start: the options are reset, and both the current
// option and the pick flag are cleared.
void DecisionHandler::ReInitialize() {
    for (auto& option : myOptions)
        if (option) option->ReInitialize();
    myCurrentOption = nullptr;
    myPickTaken = false;
}

void DecisionHandler::OptionSelected(const Ref<DecisionOption>& option) {
    // Once a pick is accepted (and paid for) further taps, on it or on another option, change nothing.
    if (myPickTaken || !option) return;
    bool accepted = option->ConfirmOption();
    // Remembered even when the option refused, so SelectCurrent() can try the same one again
    // later.
    myCurrentOption = option;
    if (accepted) myPickTaken = true;
}

void DecisionHandler::SelectCurrent() {
    if (myCurrentOption) OptionSelected(myCurrentOption);
}

// Reopens picking but keeps the current option, unlike ReInitialize(); SelectCurrent() can then
// confirm it once more.
void DecisionHandler::ReleasePick() { myPickTaken = false; }

void DecisionHandler::SetText(int index, const std::string& text) {
    if (auto option = GetOption(index)) option->SetText(text);
}

void DecisionHandler::SetText(const Ref<DecisionOption>& option, const std::string& text) {
    if (option) option->SetText(text);
}

Ref<DecisionOption> DecisionHandler::GetOptionIfComplete() const {
    if (myCurrentOption && myCurrentOption->IsComplete()) return myCurrentOption;
    return {};
}

Ref<Flow::Node> DecisionHandler::GetNode() const { return GetObject().GetComponentInParent<Flow::Node>(true); }

std::string DecisionHandler::GetNodeId() const {
    auto node = GetNode();
    return node ? node->GetObject().Name() : std::string();
}

Ref<DecisionOption> DecisionHandler::GetOption(int index) const {
    if (index < 0 || size_t(index) >= myOptions.size()) return {};
    return myOptions[size_t(index)];
}

void DecisionHandler::OnSelected() {
    for (auto& option : myOptions)
        if (option) option->OnSelected();
}

void DecisionHandler::OnDeselected() {
    for (auto& option : myOptions)
        if (option) option->OnDeselected();
}

// Asks for a text entry for every live option; an id that already has one in the current language
// is left alone.
void DecisionHandler::OnDuplicate() {
    for (auto& option : myOptions)
        if (option) Subtext::AddEntry(*option);
}

void DecisionHandler::EditorUpdate() {
    SetProperties();
    // Stops at the shorter list, so a record without an option, or the reverse, is not touched.
    // Type and port name stay as they are; just the option's values are written back.
    for (size_t i = 0; i < myOptions.size() && i < myOptionData.size(); ++i) {
        if (!myOptions[i]) continue;
        DecisionOption::OptionStruct values = myOptions[i]->GetDataValues();
        OptionData& record = myOptionData[i];
        for (size_t v = 0; v < values.size(); ++v) *RecordValues(record)[v] = values[v];
    }
}

void DecisionHandler::SetScreenPosition(float x, float y) { GetObject().SetLocalPosition({x, y, 0}); }

// Carries over the type and port name alone; the ten values and texts of the copy stay at their
// defaults.
DecisionHandler::OptionData DecisionHandler::CopyOptionData(const OptionData& record) {
    OptionData copy;
    copy.type = record.type;
    copy.portName = record.portName;
    return copy;
}

void DecisionHandler::SubmitDecisionAnalytics(const std::string& text, const std::string& kindName) {
    AnalyticsParameters parameters;
    const SceneInfo& scene = CurrentScene::Get();
    auto node = GetNode();
    // Neither a missing node nor an empty series stops the event: it is sent without the content,
    // chapter, scene and node parameters, and the choices are still reported.
    if (!node) {
        Log::Write(LogLevel::Log, "[DecisionHandler] [SubmitDecisionAnalytics] SceneInfo or currentNode failed during "
                                  "player choice analytics submission.");
    } else if (!scene.series.empty()) {
        std::string nodeText = node->ToString();
        parameters.emplace_back("content_id", scene.series + scene.book);
        parameters.emplace_back("node_id", scene.series + scene.book + scene.chapter + nodeText);
        parameters.emplace_back("current_chapter", scene.chapter);
        parameters.emplace_back("current_scene", scene.scene);
        parameters.emplace_back("current_node", nodeText);
    }
    std::string available;
    for (auto& option : myOptions)
        if (option) available += "[" + Decisions::TypeName(option->myDecisionType) + "] " + option->GetText() + ", ";
    // Cuts the ", " left after the last option. The size test matters when there are no options,
    // where subtracting 2 from an unsigned zero would wrap round.
    if (available.size() >= 2) available.resize(available.size() - 2);
    parameters.emplace_back("choices_available", available);
    parameters.emplace_back("choice_selected_text", text);
    parameters.emplace_back("choice_selected_type", kindName);
    if (auto analytics = OnlineAnalytics::Instance())
        analytics->LogEvent(OnlineAnalytics::Events::Decision, &parameters);
}

// Each field is streamed under its quoted name, so these strings have to keep matching the stored
// records even if a member is renamed.
void DecisionHandler::OptionData::Describe(Type<OptionData>& t) {
    t.Streamed("type", &OptionData::type)
        .Streamed("portName", &OptionData::portName)
        .Streamed("value1", &OptionData::value1)
        .Streamed("value2", &OptionData::value2)
        .Streamed("value3", &OptionData::value3)
        .Streamed("value4", &OptionData::value4)
        .Streamed("value5", &OptionData::value5)
        .Streamed("key", &OptionData::key)
        .Streamed("keyValue", &OptionData::keyValue)
        .Streamed("storedKey", &OptionData::storedKey)
        .Streamed("storedValue", &OptionData::storedValue)
        .Streamed("extra1", &OptionData::extra1);
}

void DecisionHandler::Describe(Type<DecisionHandler>& t) {
    // The built options are not described here, since OnCreate() makes them from the streamed
    // records.
    t.Streamed("myOptionData", &DecisionHandler::myOptionData).Field("orientation", &DecisionHandler::orientation);
}

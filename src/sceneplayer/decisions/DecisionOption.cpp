/*
 * Builds one option button from its stored record and carries a tap on it through to a finished
 * pick. The click goes to the handler found above the option in the object tree; ConfirmOption
 * reports the choice and sets the status to CONFIRMED, FrameHook plays the pulse off that status,
 * and bComplete is raised when the pulse is over. The label and background references stay empty
 * when the template is missing, so their users test them first.
 */
#include "sceneplayer/decisions/DecisionOption.h"

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace {

// The coroutine keeps its own reference and tests it after the wait, because the rectangle may be
// gone by the next frame.
Routine RebuildLater(Ref<ui::RectTransform> rect) {
    co_await NextFrame{};
    if (rect) ui::LayoutRebuilder::ForceRebuild(*rect);
}

} // namespace

DecisionOption::DecisionOption(const DecisionOption& other)
    : Component(other), myText(other.myText), myBackgroundImage(other.myBackgroundImage),
      myButtonRoot(other.myButtonRoot), myPort(other.myPort), myDecisionType(other.myDecisionType), myKey(other.myKey),
      myValue(other.myValue), myStoredKey(other.myStoredKey), myStoredValue(other.myStoredValue),
      myCurrentPronoun(other.myCurrentPronoun), myMag(other.myMag) {}

void DecisionOption::Awake() {
    myMag = glm::length(GetObject().LocalScale());
    // The running copy's buttons are wired here; a copy that carries the wiring keeps it as it is.
    for (Object* child : GetObject().Children())
        if (auto button = child->GetComponentInChildren<ui::Button>(true)) {
            // Binding only when nothing is bound keeps one tap from reaching the handler twice.
            if (button->onClick.BoundCount() == 0)
                button->onClick.Bind(Self<DecisionOption>(), &DecisionOption::OptionSelected);
            break;
        }
}

void DecisionOption::Update() { FrameHook(); }

void DecisionOption::FrameHook() {
    Object& o = GetObject();
    float dt = Clock::DeltaTime();
    // myMag is the length of the whole scale vector, so one axis of a uniform scale is myMag /
    // sqrt(3): a scale of (1, 1, 1) has length 1.732 and rest 1.
    float rest = std::sqrt(myMag * myMag / 3);
    if (mySelectionStatus == eStatus::CONFIRMED) {
        // Half a sine wave adds up to 0.1 to the resting scale. With myDelta growing by 2 a second
        // from 0, the peak comes at 0.25 s and rest at 0.5 s; the clamp holds it there until
        // myDelta passes 1.2, at about 0.6 s.
        float scale = rest + std::sin(std::clamp(myDelta, 0.f, 1.f) * 3.1416f) * 0.1f;
        o.SetLocalScale(Vec3(scale));
        myDelta += CONFIRM_SPEED * dt;
        if (myDelta > DIPLAY_TIME) {
            mySelectionStatus = eStatus::NONE;
            bComplete = true;
        }
        return;
    }
    Vec3 scale = o.LocalScale();
    // Outside a pulse, an enlarged button shrinks by dt on each axis and snaps to rest when a step
    // would undershoot.
    if (glm::length(scale) > myMag) {
        scale -= Vec3(dt);
        o.SetLocalScale(glm::length(scale) < myMag ? Vec3(rest) : scale);
    }
}

void DecisionOption::SetSubtext(std::shared_ptr<Entry> entry) {
    // Kept even when there is no label, so that SetText can still write into the entry.
    mySubtext = entry;
    if (!myText || !entry) return;
    const std::string* text = entry->Find(PronounName(myCurrentPronoun));
    myText->SetText(text ? *text : std::string());
}

std::string DecisionOption::SubtextID() const {
    auto handler = GetHandler();
    return (handler ? handler->GetNodeId() : std::string()) + "_" + GetObject().Name();
}

void DecisionOption::OnCreate(const DecisionHandler::OptionData& record) {
    myKey = record.key;
    myValue = record.keyValue;
    myStoredKey = record.storedKey;
    myStoredValue = record.storedValue;
    if (!bLoaded) LoadAssets();
}

void DecisionOption::LoadAssets() {
    Object& self = GetObject();
    if (!self.GetComponent<ui::RectTransform>()) self.AddComponent<ui::RectTransform>();
    myButtonRoot = Templates::Instantiate(AssetPath(), self.SelfRef());
    if (myButtonRoot) {
        if (auto label = Utils::FindChild(*myButtonRoot, LABEL, true, true)) myText = label->GetComponent<ui::Text>();
        myBackgroundImage = myButtonRoot->GetComponentInChildren<ui::Image>(true);
    } else {
        Log::Error("DecisionOption", "LoadAssets", "no button template {}", AssetPath());
    }
    // Set even after a missing template, so OnCreate does not try to load it again.
    bLoaded = true;
}

bool DecisionOption::ConfirmOption() {
    if (auto handler = GetHandler()) handler->SubmitDecisionAnalytics(GetText(), Decisions::TypeName(myDecisionType));
    mySelectionStatus = eStatus::CONFIRMED;
    return true;
}

DecisionOption::OptionStruct DecisionOption::GetDataValues() const {
    // The places follow OptionData: value1 to value5, key, keyValue, storedKey, storedValue,
    // extra1.
    return {"", "", "", "", "", myKey, myValue, myStoredKey, myStoredValue, ""};
}

void DecisionOption::SetText(const std::string& text) {
    if (mySubtext) mySubtext->Set(PronounName(myCurrentPronoun), text);
    if (myText) myText->SetText(text);
}

std::string DecisionOption::GetText() const { return myText ? myText->GetText() : std::string(); }

void DecisionOption::SetBackgroundScale(float width, float height, Vec2 position) {
    if (!myButtonRoot || !myBackgroundImage) return;
    myBackgroundImage->Rect().SetSize({width, height});
    if (auto rect = GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition(position);
    GetObject().SetLocalScale(Vec3(1));
}

void DecisionOption::OptionSelected() {
    if (auto handler = GetHandler()) handler->OptionSelected(Self<DecisionOption>());
}

Ref<DecisionHandler> DecisionOption::GetHandler() const {
    return GetObject().GetComponentInParent<DecisionHandler>(true);
}

Ref<Flow::Node> DecisionOption::GetNode() const { return GetObject().GetComponentInParent<Flow::Node>(true); }

void DecisionOption::RebuildLayoutNextFrame() {
    // An inactive option skips the rebuild; the clothing and mood kinds ask again whenever they
    // are enabled.
    if (GetObject().ActiveInHierarchy()) StartRoutine(RebuildLater(GetComponent<ui::RectTransform>()));
}

void DecisionOption::Describe(Type<DecisionOption>& t) {
    t.Field("myPort", &DecisionOption::myPort)
        .Field("myDecisionType", &DecisionOption::myDecisionType)
        .Field("myKey", &DecisionOption::myKey)
        .Field("myValue", &DecisionOption::myValue)
        .Field("myStoredKey", &DecisionOption::myStoredKey)
        .Field("myStoredValue", &DecisionOption::myStoredValue);
}

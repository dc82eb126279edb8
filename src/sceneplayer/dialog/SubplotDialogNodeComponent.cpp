#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

#include "character/human/Human.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/Widgets.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

#include <algorithm>
#include <cmath>

namespace {

const char* PRONOUN_NAMES[] = {"Male", "Female", "Nonbinary"};

Vec2 CameraPixels() {
    if (auto camera = gfx::Camera::Main()) return {float(camera->PixelWidth()), float(camera->PixelHeight())};
    IVec2 screen = ui::Canvas::ScreenSize();
    return {float(screen.x), float(screen.y)};
}

bool NamesCharacter(const std::string& id) { return !id.empty() && id != "None"; }

} // namespace

float SubplotDialogNodeComponent::WidthFactor(float pixelWidth, float pixelHeight) {
    if (pixelHeight <= 0) return 1;
    return std::pow((pixelWidth / pixelHeight) / REFERENCE_ASPECT, RATIO_FACTOR);
}

Vec2 SubplotDialogNodeComponent::BubbleSize(float pixelWidth, float pixelHeight) {
    return {WIDTH * WidthFactor(pixelWidth, pixelHeight), HEIGHT};
}

void SubplotDialogNodeComponent::Awake() {
    componentName = "Dialog";
    // The running copy arrives with its bubble; it stays hidden until the node begins.
    if (mySpeechBubble) mySpeechBubble->GetObject().SetActive(false);
}

void SubplotDialogNodeComponent::OnPreLoad() {
    componentName = "Dialog";
    CreateBubble();
    if (!mySpeechBubble) return;
    ApplyBubbleProperties();
    mySpeechBubble->GetObject().SetActive(false);
    std::vector<std::string> ids{"None"};
    if (auto cast = Subsystem<Subhuman>::Instance())
        for (auto& id : cast->GetHumanIds()) ids.push_back(id);
    auto indexOf = [](const std::vector<std::string>& list, const std::string& value) {
        auto it = std::find(list.begin(), list.end(), value);
        return it == list.end() ? 0 : int(it - list.begin());
    };
    mySpeakerIndex = indexOf(ids, mySpeakerId);
    mySubjectIndex = indexOf(ids, mySubjectId);
    myBackgroundIndex = indexOf(myBackgrounds, myBackground);
}

void SubplotDialogNodeComponent::CreateBubble() {
    Ref<Object> layout = Templates::Get(SpeechBubble::TEMPLATE);
    if (!layout) {
        Log::Error("SubplotDialogNodeComponent", "CreateBubble", "no bubble template {}", SpeechBubble::TEMPLATE);
        return;
    }
    myCanvas = Widgets::CheckCanvas(GetObject());
    Ref<Object> bubble = Object::Instantiate(*layout, myCanvas->ObjectRef());
    bubble->SetLocalScale(Vec3(1));
    // Reparenting keeps the template's placement on the canvas.
    auto rect = bubble->GetComponent<ui::RectTransform>();
    auto source = layout->GetComponent<ui::RectTransform>();
    if (rect && source) {
        rect->SetAnchors(source->AnchorMin(), source->AnchorMax());
        rect->SetPivot(source->Pivot());
        rect->SetAnchoredPosition(source->AnchoredPosition());
    }
    mySpeechBubble = bubble->GetComponent<SpeechBubble>();
    if (!mySpeechBubble) {
        Log::Error("SubplotDialogNodeComponent", "CreateBubble", "the bubble template has no SpeechBubble");
        Object::Destroy(bubble, DestroyMode::Immediate);
        return;
    }
    mySpeechBubble->Init(Self<SubplotDialogNodeComponent>());
    SizeBubble();
}

void SubplotDialogNodeComponent::SizeBubble() {
    if (!mySpeechBubble) return;
    Vec2 pixels = CameraPixels();
    if (auto rect = mySpeechBubble->GetComponent<ui::RectTransform>()) rect->SetSize(BubbleSize(pixels.x, pixels.y));
}

void SubplotDialogNodeComponent::ApplyBubbleProperties() {
    mySpeechBubble->SetText(myText, GetSpeakerName(), myCurrentPronoun);
    mySpeechBubble->SetTypingSpeed(myTypeSpeed);
    mySpeechBubble->SetViewTimes(myStartTime, myEndTime);
    SizeBubble();
    SetBubbleBackground(myBackground);
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
}

std::optional<float> SubplotDialogNodeComponent::NodeTime() const {
    if (!myTimeComp) return std::nullopt;
    return myTimeComp->GetNormalizedRunTime();
}

void SubplotDialogNodeComponent::BeginComponent(Flow::Graph&) {
    auto node = GetNode();
    myTimeComp = node ? node->GetObject().GetComponentInChildren<WaitForTimeNodeComponent>()
                      : GetObject().GetComponentInChildren<WaitForTimeNodeComponent>();
    // The variant follows the line's subject; a subject the scene does not know keeps the last choice.
    if (NamesCharacter(mySubjectId))
        if (auto cast = Subsystem<Subhuman>::Instance())
            if (auto human = cast->GetHuman(mySubjectId)) myCurrentPronoun = human->Pronoun();
    if (mySubtext.size() == 3) {
        const std::string& variant = mySubtext[size_t(myCurrentPronoun)];
        myText = variant.empty() ? mySubtext[0] : variant;
    }
    if (!mySpeechBubble) return;
    ApplyBubbleProperties();
    mySpeechBubble->GetObject().SetActive(true);
    mySpeechBubble->Init(Self<SubplotDialogNodeComponent>());
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
}

void SubplotDialogNodeComponent::UpdateComponent() {
    if (!mySpeechBubble) return;
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
}

void SubplotDialogNodeComponent::Pause(bool paused) {
    if (mySpeechBubble) mySpeechBubble->GetObject().SetActive(!paused);
}

void SubplotDialogNodeComponent::FinishStartComponent(Port&) {
    if (mySpeechBubble) mySpeechBubble->GetObject().SetActive(false);
}

void SubplotDialogNodeComponent::SetSubtext(std::shared_ptr<Entry> entry) {
    if (!mySpeechBubble || !entry) return;
    // The variants are taken by position; an entry of another shape would be read past its end.
    if (entry->Count() != 3) {
        Log::Warning("SubplotDialogNodeComponent", "SetSubtext", "entry {} does not hold three variants", SubtextID());
        return;
    }
    mySubtext.clear();
    for (auto& [pronoun, text] : entry->Entries()) mySubtext.push_back(text);
    mySpeechBubble->SetSubtext(entry);
    const std::string* text = entry->Find(PRONOUN_NAMES[size_t(myCurrentPronoun)]);
    myText = text ? *text : std::string();
    mySpeechBubble->SetText(myText, GetSpeakerName(), myCurrentPronoun);
}

std::string SubplotDialogNodeComponent::SubtextID() const { return GetObject().Name(); }

std::optional<std::string> SubplotDialogNodeComponent::GetText(EPronoun pronoun) const {
    if (!mySpeechBubble) return std::nullopt;
    return mySpeechBubble->GetText(pronoun);
}

std::string SubplotDialogNodeComponent::GetSpeakerName() const {
    if (!NamesCharacter(mySpeakerId)) return "";
    if (auto cast = Subsystem<Subhuman>::Instance())
        if (auto human = cast->GetHuman(mySpeakerId)) return human->GetName();
    return "";
}

void SubplotDialogNodeComponent::SetBubbleBackground(const std::string& name) {
    if (!mySpeechBubble) return;
    myBackground = name;
    mySpeechBubble->SetBubbleBackground(name);
}

void SubplotDialogNodeComponent::Describe(Type<SubplotDialogNodeComponent>& t) {
    t.Streamed("myText", &SubplotDialogNodeComponent::myText)
        .Streamed("myTypeSpeed", &SubplotDialogNodeComponent::myTypeSpeed)
        .Streamed("myStartTime", &SubplotDialogNodeComponent::myStartTime)
        .Streamed("myEndTime", &SubplotDialogNodeComponent::myEndTime)
        .Streamed("mySpeakerId", &SubplotDialogNodeComponent::mySpeakerId)
        .Streamed("mySubjectId", &SubplotDialogNodeComponent::mySubjectId)
        .Streamed("myBackground", &SubplotDialogNodeComponent::myBackground)
        .Field("mySubtext", &SubplotDialogNodeComponent::mySubtext)
        .Field("mySpeechBubble", &SubplotDialogNodeComponent::mySpeechBubble)
        .Field("myCanvas", &SubplotDialogNodeComponent::myCanvas);
}

/*
 * Builds a speech bubble from a template at pre-load, fills it with the pronoun variant of one
 * line, and shows it in step with the node's timer. Control runs from OnPreLoad, which creates the
 * bubble, through SetSubtext, which brings the variants, to BeginComponent, which picks one and
 * activates the bubble, and UpdateComponent, which passes on the time and keeps the name box off
 * faces. All of them share mySpeechBubble and check it first, except ApplyBubbleProperties, whose
 * callers do. If the template is missing, the node therefore runs on without a bubble.
 */
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

#include "character/GenderLibrary.h"
#include "character/human/Human.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Widgets.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

#include <algorithm>
#include <cmath>

namespace {

// Falls back to the canvas's screen size when there is no main camera, so the bubble can be sized
// before a shot has one.
Vec2 CameraPixels() {
    if (auto camera = gfx::Camera::Main()) return {float(camera->PixelWidth()), float(camera->PixelHeight())};
    IVec2 screen = ui::Canvas::ScreenSize();
    return {float(screen.x), float(screen.y)};
}

// "None" is the first entry of the authoring lists and counts as no character, just like an empty
// id.
bool NamesCharacter(const std::string& id) { return !id.empty() && id != "None"; }

/// Where a face is on the screen, in pixels: a box around the head above its bone, seen from the
/// camera; none when the head is behind the camera.
std::optional<Rect> FaceOnScreen(const gfx::Camera& camera, const Human& human) {
    // A human without a head bone or with an inactive object has no face to avoid.
    if (!human.myHeadBone || !human.GetObject().ActiveInHierarchy()) return std::nullopt;
    constexpr float LIFT = 0.08f, HALF_WIDTH = 0.11f, HALF_HEIGHT = 0.14f;
    Vec3 center = human.myHeadBone->Position() + Vec3(0, LIFT, 0);
    const Object& eye = camera.GetObject();
    // The depth along the view direction must exceed the near plane, because points at or behind
    // the eye do not project to meaningful pixels.
    if (glm::dot(center - eye.Position(), eye.Forward()) <= camera.NearClip()) return std::nullopt;
    Vec2 lo(1e9f), hi(-1e9f);
    for (float x : {-HALF_WIDTH, HALF_WIDTH})
        for (float y : {-HALF_HEIGHT, HALF_HEIGHT}) {
            // The half width runs along the camera's right axis, so the box keeps facing the
            // viewer as the camera turns; the half height runs along world up.
            Vec3 p = camera.WorldToScreen(center + eye.Right() * x + Vec3(0, y, 0));
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        }
    Rect screen{0, 0, float(camera.PixelWidth()), float(camera.PixelHeight())};
    // Only faces wholly outside the picture are dropped. One that straddles an edge is kept with
    // its full, unclipped box.
    if (hi.x < screen.x || lo.x > screen.width || hi.y < screen.y || lo.y > screen.height) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The renderer's tags: those that take a value, and the plain ones.
constexpr std::string_view VALUE_TAGS[] = {
    "color",  "align",        "size",         "cspace", "font",   "indent",  "line-height", "line-indent", "link",
    "margin", "margin-left",  "margin-right", "mark",   "mspace", "noparse", "nobr",        "page",        "pos",
    "space",  "sprite index", "sprite name",  "sprite", "style",  "voffset", "width"};
constexpr std::string_view PLAIN_TAGS[] = {"b", "i", "u", "s", "sup", "sub", "allcaps", "smallcaps", "uppercase"};

// Takes the tag without its angle brackets, ignoring case and one leading slash. A value tag
// matches alone or when followed by "=": "color=red" and "/color" match, while "colorful" does
// not, since an "f" follows "color". A plain tag has to match whole, so "b" matches and "b=1" does
// not.
bool IsRendererTag(std::string body) {
    // The cast matters for UTF-8 text: std::tolower is undefined for negative char values.
    for (char& c : body) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view name = body;
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    for (std::string_view tag : VALUE_TAGS)
        if (name == tag || (name.size() > tag.size() && name.substr(0, tag.size()) == tag && name[tag.size()] == '='))
            return true;
    for (std::string_view tag : PLAIN_TAGS)
        if (name == tag) return true;
    return false;
}

} // namespace

// The exponent softens the change of aspect. A 1080 by 1920 camera has aspect 0.5625, which is
// 1.21875 times the reference, and 1.21875 to the power 0.7 gives about 1.15. A height of zero
// yields 1 instead of a division by zero.
float SubplotDialogNodeComponent::WidthFactor(float pixelWidth, float pixelHeight) {
    if (pixelHeight <= 0) return 1;
    return std::pow((pixelWidth / pixelHeight) / REFERENCE_ASPECT, RATIO_FACTOR);
}

// Only the width follows the aspect: 1080 by 1920 gives about 919 by 350.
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
    // An id that is not in the list gets index 0, which stands for "None" among the characters and
    // "Speak" among the backgrounds.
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
        // Removes the half-made copy at once, so no ownerless bubble stays on the canvas.
        // mySpeechBubble is null here, which the other methods take as having no bubble.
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

// Needs a bubble: it dereferences mySpeechBubble without a check. BeginComponent calls it again
// after pre-load because the variant, the speaker's name and the camera size may have changed
// since.
void SubplotDialogNodeComponent::ApplyBubbleProperties() {
    mySpeechBubble->SetText(myText, GetSpeakerName(), myCurrentPronoun);
    mySpeechBubble->SetTypingSpeed(myTypeSpeed);
    mySpeechBubble->SetViewTimes(myStartTime, myEndTime);
    SizeBubble();
    SetBubbleBackground(myBackground);
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
}

// Without a timer the callers skip SetTime, so the bubble's time window is not applied.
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
    // Runs after the pronoun is settled, since the pronoun is the index. The size check keeps that
    // index in range, and an empty variant falls back to the first one.
    if (mySubtext.size() == 3) {
        const std::string& variant = mySubtext[size_t(myCurrentPronoun)];
        myText = variant.empty() ? mySubtext[0] : variant;
    }
    if (!mySpeechBubble) return;
    ApplyBubbleProperties();
    mySpeechBubble->GetObject().SetActive(true);
    mySpeechBubble->Init(Self<SubplotDialogNodeComponent>());
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
    // Cleared so that a node that begins again chooses the side afresh. If PlaceName has to give
    // up for lack of a camera, the flag stays false and UpdateComponent tries again.
    myNameChosen = false;
    PlaceName(true);
}

void SubplotDialogNodeComponent::UpdateComponent() {
    if (!mySpeechBubble) return;
    if (auto t = NodeTime()) mySpeechBubble->SetTime(*t);
    // The shot's camera may arrive a frame after the line: the end is chosen while the bubble pops
    // in; after that the box moves only once the camera comes to put a face under it.
    PlaceName(!myNameChosen || mySpeechBubble->LerpDelta() < 1);
}

void SubplotDialogNodeComponent::PlaceName(bool choose) {
    if (!mySpeechBubble || mySpeechBubble->SpeakerName().empty()) return;
    Ref<gfx::Camera> camera = gfx::Camera::Main();
    auto cast = Subsystem<Subhuman>::Instance();
    auto own = mySpeechBubble->GetComponent<ui::RectTransform>();
    auto left = mySpeechBubble->NameBoxRect(SpeechBubble::NameSide::Left);
    auto right = mySpeechBubble->NameBoxRect(SpeechBubble::NameSide::Right);
    // Leaves before myNameChosen is set, so the choice stays open until the camera, the cast and
    // both box rectangles are available.
    if (!camera || !cast || !own || !left || !right) return;
    std::vector<Rect> faces;
    std::optional<float> speakerX;
    for (const std::string& id : cast->GetHumanIds())
        if (Ref<Human> human = cast->GetHuman(id))
            if (auto face = FaceOnScreen(*camera, *human)) {
                faces.push_back(*face);
                if (id == mySpeakerId) speakerX = face->Center().x;
            }
    SpeechBubble::NameSide side = mySpeechBubble->GetNameSide();
    const Rect& current = side == SpeechBubble::NameSide::Left ? *left : *right;
    // Once the side is settled, the box stays put as long as it covers no face, which keeps it
    // from jumping about as faces move.
    if (!choose && SpeechBubble::Covered(current, faces) <= 0) return;
    SpeechBubble::NameSide chosen = SpeechBubble::ChooseNameSide(own->WorldRect(), *left, *right, faces, speakerX);
    // The first choice is applied even if the side is unchanged, so the box does not depend on
    // where the template left it.
    if (chosen != side || !myNameChosen) mySpeechBubble->SetNameSide(chosen);
    myNameChosen = true;
}

void SubplotDialogNodeComponent::Pause(bool paused) {
    if (mySpeechBubble) mySpeechBubble->GetObject().SetActive(!paused);
}

void SubplotDialogNodeComponent::FinishStartComponent(Port&) {
    if (mySpeechBubble) mySpeechBubble->GetObject().SetActive(false);
}

// Ignores the entry when there is no bubble, so OnPreLoad has to run before the scene texts
// arrive.
void SubplotDialogNodeComponent::SetSubtext(std::shared_ptr<Entry> entry) {
    if (!mySpeechBubble || !entry) return;
    // The variants are taken by position; an entry of another shape would be read past its end.
    if (entry->Count() != 3) {
        Log::Warning("SubplotDialogNodeComponent", "SetSubtext", "entry {} does not hold three variants", SubtextID());
        return;
    }
    // Without the clear, a second delivery would leave six variants, and BeginComponent would no
    // longer use them.
    mySubtext.clear();
    for (auto& [pronoun, text] : entry->Entries()) mySubtext.push_back(text);
    // The bubble gets the shared entry, not a copy, so later edits through Subtext() change the
    // entry itself.
    mySpeechBubble->SetSubtext(entry);
    const std::string* text = entry->Find(PronounName(myCurrentPronoun));
    myText = text ? *text : std::string();
    mySpeechBubble->SetText(myText, GetSpeakerName(), myCurrentPronoun);
}

std::string SubplotDialogNodeComponent::SubtextID() const { return GetObject().Name(); }

std::optional<std::string> SubplotDialogNodeComponent::GetText(EPronoun pronoun) const {
    if (!mySpeechBubble) return std::nullopt;
    return mySpeechBubble->GetText(pronoun);
}

// An empty name also makes PlaceName return early, so narration never moves the name box.
std::string SubplotDialogNodeComponent::GetSpeakerName() const {
    if (!NamesCharacter(mySpeakerId)) return "";
    if (auto cast = Subsystem<Subhuman>::Instance())
        if (auto human = cast->GetHuman(mySpeakerId)) return human->GetName();
    return "";
}

// ApplyBubbleProperties passes myBackground itself, so the assignment may be to itself, which is
// harmless for std::string.
void SubplotDialogNodeComponent::SetBubbleBackground(const std::string& name) {
    if (!mySpeechBubble) return;
    myBackground = name;
    mySpeechBubble->SetBubbleBackground(name);
}

std::string SubplotDialogNodeComponent::RemoveRichText(std::string_view text) {
    // A tag runs from a "<" to the next ">" with no other "<" between; a "<" that starts none is text.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("<>", i + 1);
        // In "a < b <i>c</i>" the first "<" meets another "<" before any ">", so it is copied as
        // text; "<i>" and "</i>" are dropped, giving "a < b c". Bracketed words that are no
        // renderer tag are kept whole.
        if (text[i] == '<' && end != std::string_view::npos && text[end] == '>') {
            std::string_view tag = text.substr(i, end - i + 1);
            if (!IsRendererTag(std::string(tag.substr(1, tag.size() - 2)))) out.append(tag);
            i = end + 1;
            continue;
        }
        size_t next = text.find('<', i + 1);
        if (next == std::string_view::npos) next = text.size();
        out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

// The line is held in three places, myText, mySubtext and the entry shared with the bubble, and
// all have to change together.
void SubplotDialogNodeComponent::RemoveRichText() {
    myText = RemoveRichText(myText);
    for (std::string& variant : mySubtext) variant = RemoveRichText(variant);
    if (mySpeechBubble && mySpeechBubble->Subtext())
        for (auto& [pronoun, text] : *mySpeechBubble->Subtext()) text = RemoveRichText(text);
}

// The current pronoun keeps myText word for word; the others are derived from it. The list is
// first brought to three entries so that each pronoun is a valid index.
void SubplotDialogNodeComponent::CopyToAll() {
    if (mySubtext.size() != 3) mySubtext.assign(3, myText);
    for (EPronoun p : PRONOUNS)
        mySubtext[size_t(p)] = p == myCurrentPronoun ? myText : GenderLibrary::ReplaceGender(myText, p);
    if (mySpeechBubble && mySpeechBubble->Subtext())
        for (EPronoun p : PRONOUNS) mySpeechBubble->Subtext()->Set(PronounName(p), mySubtext[size_t(p)]);
}

// Uses the numbering of OnPreLoad: the first character is 1. An unknown id is still stored, with
// index 0.
void SubplotDialogNodeComponent::SetHuman(const std::string& speakerId) {
    mySpeakerId = speakerId;
    mySpeakerIndex = 0;
    if (auto cast = Subsystem<Subhuman>::Instance()) {
        auto ids = cast->GetHumanIds();
        auto it = std::find(ids.begin(), ids.end(), speakerId);
        if (it != ids.end()) mySpeakerIndex = int(it - ids.begin()) + 1; // after "None"
    }
}

// The result is not clamped: with x 100 and width 200, point 150 gives 0.25 and point 350 gives
// 1.25. A side of zero length gives 0.
Vec2 SubplotDialogNodeComponent::NormalizeClick(Vec2 point, const Rect& rect) {
    return {rect.width != 0 ? (point.x - rect.x) / rect.width : 0,
            rect.height != 0 ? (point.y - rect.y) / rect.height : 0};
}

// Values from the story graph file are streamed and run-time state is plain fields. The timer
// reference is not registered; BeginComponent looks it up.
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

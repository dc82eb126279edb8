/*
 * Pops a bubble up to size and then types its line out. SetText prepares the line, pairs its tags
 * and resets two progress values, which Update advances one after the other: first the scale of
 * the pop, then the share of characters shown. While typing, the whole line is laid out with the
 * part not yet reached made transparent, so words keep their places as they appear. Separate
 * methods place the name box clear of faces and load the sprites of a style.
 */
#include "sceneplayer/dialog/SpeechBubble.h"

#include "engine/core/Clock.h"
#include "engine/io/Resources.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero alpha hides the characters but still gives them room in the layout.
constexpr const char* TRANSPARENT_OPEN = "<color=#00000000>";
constexpr const char* TRANSPARENT_CLOSE = "</color>";
constexpr float NAME_BOX_PER_CHARACTER = 11.5f;
constexpr float NAME_BOX_BASE = 100;

// The cast matters: bytes of UTF-8 text can be negative as char, and std::isspace is undefined for
// those.
std::string TrimEnd(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

/// Every "$player", in any case, becomes the name, in one pass.
std::string ReplacePlayer(const std::string& text, const std::string& name) {
    static constexpr std::string_view TOKEN = "$player";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // The length test comes first, so the comparison cannot read past the end. In "Hi
        // $Player!" the hit is at 3 and copying resumes at 10, with the "!".
        bool hit = i + TOKEN.size() <= text.size() &&
                   std::equal(TOKEN.begin(), TOKEN.end(), text.begin() + long(i),
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
        if (hit) {
            out += name;
            i += TOKEN.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

/// The text without the runs from each "<" to the next ">"; an unclosed "<" stays.
std::u32string StripTags(const std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            // "a <b>big</b> dog" becomes "a big dog", while "2 < 3" stays whole because no ">"
            // follows.
            size_t close = text.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Both overloads skip an empty reference, so Show and DisplayText work on a bubble that lacks some
// of its parts.
void Activate(const Ref<Object>& object, bool on) {
    if (object) object->SetActive(on);
}

template <typename C>
void Activate(const Ref<C>& component, bool on) {
    if (component) component->GetObject().SetActive(on);
}

} // namespace

// The list is kept by hand. Fields left out, such as myText, myTags and the typing progress, are
// not taken over from the other bubble, and a new field that copies should carry must be added
// here.
SpeechBubble::SpeechBubble(const SpeechBubble& other)
    : Component(other), myBackgroundImage(other.myBackgroundImage), myOutlineImage(other.myOutlineImage),
      myBodyText(other.myBodyText), myNameText(other.myNameText), myNameBox(other.myNameBox),
      myBackPrefab(other.myBackPrefab), myFrontPrefab(other.myFrontPrefab), pointers(other.pointers),
      onShow(other.onShow), onTypingEnd(other.onTypingEnd), myComp(other.myComp),
      myClickPosition(other.myClickPosition), myStartTime(other.myStartTime), myEndTime(other.myEndTime),
      myDuration(other.myDuration), myFontSize(other.myFontSize), myWidth(other.myWidth), myHeight(other.myHeight) {}

// Only records the size, cut to whole units (412.9 becomes 412); no rectangle is resized. Without
// a background image nothing is recorded.
void SpeechBubble::SetBackgroundScale(float width, float height) {
    if (!myBackgroundImage) return;
    myWidth = int(width);
    myHeight = int(height);
}

void SpeechBubble::SetScreenPosition(float x, float y) { GetObject().SetLocalPosition({x, y, 0}); }

// Counts the pronouns that have a text of their own which is not empty; 0 without a subtext.
int SpeechBubble::SubtextCheck() const {
    if (!mySubtext) return 0;
    int written = 0;
    for (EPronoun pronoun : PRONOUNS) {
        const std::string* text = mySubtext->Find(PronounName(pronoun));
        if (text && !text->empty()) ++written;
    }
    return written;
}

// Tags are paired by their order alone, first with second and third with fourth; a last one
// without a partner is dropped. Indexes count code points of the line with its tags still in, not
// bytes.
std::vector<SpeechBubble::TagPair> SpeechBubble::ParseTags(const std::u32string& text) {
    // Only the runs that typing strips are paired, so a stray "<" or ">" in the words pairs nothing
    // and every index lies inside the line.
    std::vector<TagPair> pairs;
    TagPair pair;
    bool open = true;
    int counted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'<') continue;
        size_t close = text.find(U'>', i + 1);
        if (close == std::u32string::npos) break;
        std::string tag = ui::utf8::Encode(text.substr(i, close - i + 1));
        if (open) {
            pair = TagPair{};
            pair.openTag = std::move(tag);
            pair.openIndex = int(i);
        } else {
            pair.closeTag = std::move(tag);
            pair.closeIndex = int(i);
            // In "a <b>big</b> dog" the pair gets openIndex 2 and closeIndex 8, and tagChars is 2
            // for the "<b" before the closing tag.
            pair.tagChars = counted;
            pairs.push_back(pair);
        }
        counted += int(close - i); // the "<" and the characters inside, not the ">"
        open = !open;
        i = close;
    }
    return pairs;
}

void SpeechBubble::SetText(const std::string& text, const std::string& name, EPronoun pronoun) {
    // The subtext stores the text as given, before the player's name goes in, so GetText hands
    // back "$player" unreplaced from there.
    if (mySubtext) mySubtext->Set(PronounName(pronoun), text);
    std::string line = text;
    if (Subsystem<Subhuman>::Instance()) line = ReplacePlayer(line, Subsystem<Subhuman>::Instance()->GetPlayerName());
    line = TrimEnd(std::move(line));
    myLerpDelta = LERP_INIT;
    // Parsed after the name is filled in and the end trimmed, because the indexes must fit the
    // line stored in myText.
    myTags = ParseTags(ui::utf8::Decode(line));
    DisplayText("", myName);
    myText = std::move(line);
    myName = ui::utf8::ToUpper(name);
    // The box is shown with the bubble, before its first frame of typing: it carries the new name at once.
    if (myNameText) myNameText->SetText(myName);
    myTypingDelta = 0;
    FitRegions();
}

// Without a body text nothing changes, not even the name. An empty name hides the name box.
void SpeechBubble::DisplayText(const std::string& text, const std::string& name) {
    if (!myBodyText) return;
    myBodyText->SetText(TrimEnd(text));
    if (myNameText) myNameText->SetText(ui::utf8::ToUpper(name));
    Activate(myNameBox, !name.empty());
}

// With a subtext, a pronoun that has no entry gives an empty string; it does not fall back to
// myText.
std::string SpeechBubble::GetText(EPronoun pronoun) const {
    if (mySubtext) {
        const std::string* text = mySubtext->Find(PronounName(pronoun));
        return text ? *text : std::string();
    }
    return myText;
}

void SpeechBubble::Show(bool on) {
    // Raised only on the change from hidden to shown, and before the parts are switched on;
    // showing a visible bubble again does not repeat it.
    if (!myActive && on) onShow();
    myActive = on;
    for (auto& p : pointers) {
        Activate(p.back, on);
        Activate(p.front, on);
    }
    Activate(myBackgroundImage, on);
    Activate(myBodyText, on);
    Activate(myNameBox, on && !myName.empty());
}

// Anchors and pivot sit at the same end, so when FitRegions widens the box it grows towards the
// middle of the bubble. The size is read before the move and written back after it.
void SpeechBubble::SetNameSide(NameSide side) {
    myNameSide = side;
    if (!myNameBox) return;
    auto& rect = myNameBox->Rect();
    Vec2 size = rect.Size();
    float end = side == NameSide::Left ? 0.f : 1.f;
    rect.SetAnchors({end, 1}, {end, 1});
    rect.SetPivot({end, 0.5f});
    rect.SetAnchoredPosition({side == NameSide::Left ? NAME_INSET : -NAME_INSET, 0});
    rect.SetSize(size);
}

// Tells where the name box would lie on a side, in world units, without moving it; none if the
// bubble has no measurable size yet, as at scale 0.
std::optional<Rect> SpeechBubble::NameBoxRect(NameSide side) const {
    auto own = GetObject().GetComponent<ui::RectTransform>();
    if (!own || !myNameBox) return std::nullopt;
    // The bubble pops in scaled: measure it at the size it settles to.
    Rect world = own->WorldRect();
    float scale = GetObject().LocalScale().x;
    Vec2 units = own->Size();
    if (scale <= 0 || units.x <= 0 || world.width <= 0) return std::nullopt;
    Vec2 center = world.Center();
    Vec2 size = world.Size() / scale;
    // World units per layout unit. A bubble 800 units wide that measures 200 at scale 0.5 settles
    // at 400, which gives 0.5, so a name box of 200 by 60 covers 100 by 30.
    float pixels = size.x / units.x;
    Vec2 box = myNameBox->Rect().Size() * pixels;
    float inset = NAME_INSET * pixels;
    float x = side == NameSide::Left ? center.x - size.x / 2 + inset : center.x + size.x / 2 - inset - box.x;
    return Rect{x, center.y + size.y / 2 - box.y / 2, box.x, box.y};
}

// Adds up the overlap with each face, so an area where two faces overlap counts twice. A box of
// 100 by 30 at the origin and a face of 50 by 50 at (80, 10) share 20 by 20, which is 400.
float SpeechBubble::Covered(const Rect& box, const std::vector<Rect>& faces) {
    float area = 0;
    for (const Rect& face : faces) {
        float w = std::min(box.x + box.width, face.x + face.width) - std::max(box.x, face.x);
        float h = std::min(box.y + box.height, face.y + face.height) - std::max(box.y, face.y);
        // Both sides are tested, since two negative ones would multiply to a positive area.
        if (w > 0 && h > 0) area += w * h;
    }
    return area;
}

SpeechBubble::NameSide SpeechBubble::ChooseNameSide(const Rect& bubble, const Rect& left, const Rect& right,
                                                    const std::vector<Rect>& faces, std::optional<float> speakerX) {
    NameSide preferred = NameSide::Left;
    // The speaker must stand more than a tenth of the width right of the centre: for a bubble from
    // 0 to 500, beyond 300. An unknown position means left.
    if (speakerX && *speakerX > bubble.Center().x + bubble.width * 0.1f) preferred = NameSide::Right;
    NameSide other = preferred == NameSide::Left ? NameSide::Right : NameSide::Left;
    auto cover = [&](NameSide side) { return Covered(side == NameSide::Left ? left : right, faces); };
    float mine = cover(preferred);
    // The other side wins only if it covers strictly less of the faces; a tie keeps the preferred
    // side.
    return mine > 0 && cover(other) < mine ? other : preferred;
}

void SpeechBubble::SetBubbleBackground(const std::string& styleName) {
    // The style comes from chapter files: it names a sprite, never a path.
    if (styleName.find_first_of("/\\") != std::string::npos || styleName.find("..") != std::string::npos) {
        Log::Error("SpeechBubble", "SetBubbleBackground", "refused the style name {}", styleName);
        return;
    }
    std::string path = std::string(BACKGROUNDS) + styleName;
    // The style sprites are nine-patches: their corners, with the shadow and a thought's tail, keep
    // their size while the middle stretches.
    auto sliced = [](const std::shared_ptr<ui::Sprite>& sprite) -> ui::SpritePtr {
        if (!sprite) return nullptr;
        // The border goes on a copy, so the loaded sprite stays as it is for anyone else who holds
        // it.
        auto copy = std::make_shared<ui::Sprite>(*sprite);
        // The cap leaves a middle to stretch: a texture 64 pixels wide gets at most 31 on each
        // side, which leaves 2.
        float border = std::min(SPRITE_BORDER, float(std::min(copy->textureSize.x, copy->textureSize.y)) / 2 - 1);
        copy->border = Vec4(border);
        return copy;
    };
    // A sprite that does not load leaves the current one in place.
    if (auto sprite = sliced(io::Resources::Load<ui::Sprite>(path)); sprite && myBackgroundImage)
        myBackgroundImage->SetSprite(sprite);
    if (auto sprite = sliced(io::Resources::Load<ui::Sprite>(path + "Outline")); sprite && myOutlineImage)
        myOutlineImage->SetSprite(sprite);
}

std::string SpeechBubble::TypedText(float t) const {
    std::u32string source = ui::utf8::Decode(myText);
    // Tags are taken out while typing, since the cut could otherwise fall inside one.
    if (t < 1) source = StripTags(source);
    // Rounded up, so the first character shows as soon as t exceeds 0: 9 characters at 0.5 give a
    // cut of 5. At 0 the whole line is transparent.
    size_t cut = std::min(source.size(), size_t(std::ceil(double(source.size()) * double(t))));
    std::u32string shown = source;
    std::u32string open = ui::utf8::Decode(TRANSPARENT_OPEN);
    shown.insert(cut, open);
    shown += ui::utf8::Decode(TRANSPARENT_CLOSE);
    if (t < 1)
        for (const TagPair& pair : myTags) {
            // A pair returns only when its run is fully typed, which keeps both tags ahead of the
            // transparent part. For "a <b>big</b> dog" the test value is 8 - 2 = 6, so the tags go
            // in from a cut of 7.
            if (pair.closeIndex - pair.tagChars >= int(cut)) continue;
            std::u32string openTag = ui::utf8::Decode(pair.openTag), closeTag = ui::utf8::Decode(pair.closeTag);
            shown.insert(std::min(shown.size(), size_t(pair.openIndex)), openTag);
            shown.insert(std::min(shown.size(), size_t(pair.closeIndex)), closeTag);
        }
    return ui::utf8::Encode(shown);
}

void SpeechBubble::ShowTyping(float t) {
    std::string shown = TypedText(t);
    FitRegions();
    DisplayText(shown, myName);
}

void SpeechBubble::FitRegions() {
    // A text on one row is centred; longer ones are aligned left.
    if (myBodyText)
        myBodyText->SetAlignment(myBodyText->LineCount() == 1 ? ui::Anchor::MiddleCenter : ui::Anchor::MiddleLeft);
    if (myNameBox) {
        auto& rect = myNameBox->Rect();
        // A name of 8 characters gives 8 * 11.5 + 100 = 192 units.
        float width = float(ui::utf8::Length(myName)) * NAME_BOX_PER_CHARACTER + NAME_BOX_BASE;
        rect.SetSizeWithCurrentAnchors(0, width);
    }
}

void SpeechBubble::Update() {
    if (!myActive) return;
    float dt = Clock::DeltaTime();
    if (myLerpDelta < 1) {
        myLerpDelta = std::min(myLerpDelta + dt * BOUNCE_SPEED, 1.f);
        // Overshoots before settling: the scale peaks at about 1.152 when the progress is near
        // 0.75 and ends at about 1.0.
        float scale = std::sin(std::clamp(myLerpDelta, 0.f, 1.f) * 2.09f) * 1.152f;
        GetObject().SetLocalScale(Vec3(scale));
        ShowTyping(0);
        for (auto& p : pointers)
            for (auto* part : {&p.back, &p.front}) {
                if (!*part) continue;
                (*part)->SetActive(myLerpDelta > 0);
                (*part)->SetLocalScale({1, myLerpDelta * p.length, 0});
            }
        // Typing waits until the pop has finished.
        return;
    }
    if (myTypingDelta < 1) {
        float length = float(ui::utf8::Length(myText));
        // Progress is a share of the line, so long lines advance more slowly: 59 characters at 30
        // a second take 2 seconds. The 1 added keeps an empty line from dividing by zero.
        myTypingDelta += dt * myTypingSpeed * CHARACTERS_PER_SECOND / (length + 1);
        if (myTypingDelta >= 1) {
            // Set to exactly 1 before the callback, so the end is reported once and the last
            // ShowTyping restores the line's own tags.
            myTypingDelta = 1;
            onTypingEnd();
        }
        ShowTyping(myTypingDelta);
    }
}

// A bubble switched off in the middle of its line still reports the end of typing, so listeners
// are not left waiting. Setting the progress first prevents a second report.
void SpeechBubble::OnDisable() {
    if (myTypingDelta < 1) {
        myTypingDelta = 1;
        onTypingEnd();
    }
}

// The last field is named "delete", a reserved word in C++, so its member is called remove.
void SpeechBubble::Pointer::Describe(Type<Pointer>& t) {
    t.Field("back", &Pointer::back)
        .Field("front", &Pointer::front)
        .Field("length", &Pointer::length)
        .Field("rotation", &Pointer::rotation)
        .Field("delete", &Pointer::remove);
}

void SpeechBubble::Describe(Type<SpeechBubble>& t) {
    t.Field("myBackgroundImage", &SpeechBubble::myBackgroundImage)
        .Field("myOutlineImage", &SpeechBubble::myOutlineImage)
        .Field("myBodyText", &SpeechBubble::myBodyText)
        .Field("myNameText", &SpeechBubble::myNameText)
        .Field("myNameBox", &SpeechBubble::myNameBox)
        .Field("myClickPosition", &SpeechBubble::myClickPosition)
        .Field("myStartTime", &SpeechBubble::myStartTime)
        .Field("myEndTime", &SpeechBubble::myEndTime);
}

#pragma once
// The in-scene widget that shows one line of dialog: a background and outline in one of the dialog
// styles, a name box with the speaker's name in capitals, and the body text, which pops in with a
// short overshoot and then types out while the rest of the line is already laid out but transparent,
// so nothing re-flows. Each dialog component owns one, copied from the "DialogNodeComponent/SpeechBubble"
// template, and drives its text, style and visibility window. The name box sits at one end of the
// top edge, the speaker's end where that covers no face in shot.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "foundation/archives/EPronoun.h"
#include "foundation/localization/KeyMappingPackage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class Text;
} // namespace ui

class SubplotDialogNodeComponent;

class SpeechBubble : public Component {
public:
    static constexpr float LERP_INIT = 0.7f;
    static constexpr float BOUNCE_SPEED = 3;
    /// Characters a second at typing speed 1.
    static constexpr float CHARACTERS_PER_SECOND = 100;
    static constexpr const char* TEMPLATE = "DialogNodeComponent/SpeechBubble";
    static constexpr const char* BACKGROUNDS = "DialogNodeComponent/Backgrounds/";
    /// The style sprites carry the shadow in a margin this wide around the body, in canvas units, and
    /// keep this much of each edge unstretched.
    static constexpr float SPRITE_MARGIN = 72;
    static constexpr float SPRITE_BORDER = 132;
    /// The name box's distance from the bubble's end, in canvas units.
    static constexpr float NAME_INSET = 44;

    enum class NameSide { Left, Right };

    /// A tail of the bubble: its two parts grow along their y axis while the bubble pops in.
    struct Pointer {
        Ref<Object> back;
        Ref<Object> front;
        float length = 1;
        float rotation = 0;
        bool remove = false;
        static void Describe(Type<Pointer>& t);
    };
    /// An opening tag and the closing tag paired with it, by their places in the line.
    struct TagPair {
        std::string openTag;
        int openIndex = 0;
        std::string closeTag;
        int closeIndex = 0;
        /// Tag characters before the closing tag: each "<" and what follows it inside a tag, not the ">".
        int tagChars = 0;
        bool operator==(const TagPair&) const = default;
    };
    using TextMap = std::shared_ptr<KeyMappingPackage::Dict>;

    // ---- from the template ----
    Ref<ui::Image> myBackgroundImage, myOutlineImage;
    Ref<ui::Text> myBodyText, myNameText;
    Ref<ui::Image> myNameBox;
    Ref<Object> myBackPrefab, myFrontPrefab;
    std::vector<Pointer> pointers;
    Event<> onShow, onTypingEnd;

    Ref<SubplotDialogNodeComponent> myComp;
    Vec2 myClickPosition{0.5f, 0.5f};
    float myStartTime = 0, myEndTime = 1;
    // ---- authoring: the bubble's look in the story editor; play takes its look from the template ----
    float myDuration = 0;
    int myFontSize = 14;
    int myWidth = 100, myHeight = 80;

    SpeechBubble() = default;
    /// The running copy starts its line, name, text map, tags and states afresh.
    SpeechBubble(const SpeechBubble& other);

    virtual void SetText(const std::string& text, const std::string& name, EPronoun pronoun);
    virtual void DisplayText(const std::string& text, const std::string& name);
    /// The map's text for the pronoun when there is a map; the line otherwise.
    std::string GetText(EPronoun pronoun) const;
    void SetSubtext(TextMap map) { mySubtext = std::move(map); }
    void SetViewTimes(float start, float end) {
        myStartTime = start;
        myEndTime = end;
    }
    /// Shown inside the window [start, end], both ends included.
    void SetTime(float normalizedTime) { Show(normalizedTime >= myStartTime && normalizedTime <= myEndTime); }
    void Show(bool on);
    void Init(const Ref<SubplotDialogNodeComponent>& component) { myComp = component; }
    /// Takes the style's sprite and its "Outline" sprite; one that is missing leaves its image alone.
    void SetBubbleBackground(const std::string& styleName);
    void SetTypingSpeed(float speed) { myTypingSpeed = speed; }

    // ---- authoring ----
    void SetDuration(float duration) { myDuration = duration; }
    void SetFontSize(int size) { myFontSize = size; }
    /// Keeps the size, in whole units, when the bubble has a background to size.
    void SetBackgroundScale(float width, float height);
    void SetScreenPosition(float x, float y);
    /// How many of the three pronoun texts are written (0 without a text map).
    int SubtextCheck() const;
    /// Tails come with the template; the editor cannot add or remove them.
    void CreatePointer() {}
    void DeletePointer() {}

    /// Puts the name box at that end of the top edge.
    void SetNameSide(NameSide side);
    NameSide GetNameSide() const { return myNameSide; }
    /// The name box's rectangle at a side in screen pixels, for the bubble at its full size, or none
    /// while the bubble has no size on screen.
    std::optional<Rect> NameBoxRect(NameSide side) const;
    /// The area of `box` that the rectangles cover.
    static float Covered(const Rect& box, const std::vector<Rect>& faces);
    /// The end for the name box: the speaker's (whose face is at `speakerX` on screen; the left end
    /// when the speaker is out of shot or in the middle of the bubble), unless its box covers more of
    /// the faces in shot than the other end's would.
    static NameSide ChooseNameSide(const Rect& bubble, const Rect& left, const Rect& right,
                                   const std::vector<Rect>& faces, std::optional<float> speakerX);

    /// The tag runs that typing strips (each "<" to the next ">"), paired in order of appearance.
    static std::vector<TagPair> ParseTags(const std::u32string& text);
    /// The body at typing progress t: the typed part, the rest laid out transparent.
    std::string TypedText(float t) const;

    const std::string& Line() const { return myText; }
    const std::string& SpeakerName() const { return myName; }
    const std::vector<TagPair>& Tags() const { return myTags; }
    float LerpDelta() const { return myLerpDelta; }
    float TypingDelta() const { return myTypingDelta; }
    bool IsShown() const { return myActive; }
    const TextMap& Subtext() const { return mySubtext; }

    void Update() override;
    void OnDisable() override;

    static void Describe(Type<SpeechBubble>& t);

private:
    void ShowTyping(float t);
    void FitRegions();

    std::string myText;
    std::string myName;
    float myTypingSpeed = 1;
    TextMap mySubtext;
    std::vector<TagPair> myTags;
    float myLerpDelta = LERP_INIT;
    float myTypingDelta = 0;
    bool myActive = false;
    NameSide myNameSide = NameSide::Left;
};

/// Base of the small in-scene widgets that the UI-widget node shows and parameterises.
class UIWidget : public Component {
public:
    virtual int Parameters() const { return 0; }
    virtual void SetParameters(const std::vector<std::string>&) {}
};

/// A check mark widget; its three parameters are content of its template.
class CheckmarkUIWidget : public UIWidget {
public:
    /// The catalogue's template kind of the widget, built in code.
    static constexpr const char* KIND = "CheckmarkUIWidget";
    int Parameters() const override { return 3; }
    /// A round gilt check mark a little above the middle of the screen, clear of the bubbles.
    static void Build(Object& root, const std::string& file);
};

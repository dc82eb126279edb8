#pragma once
// Puts one line of dialog, narration or thought on screen while its node runs. It owns one speech
// bubble, made when the story graph is pre-loaded, feeds it the line in the variant for the pronoun of
// the line's subject, the speaker's name and a style, and shows it inside a window of the node's
// timeline. It never completes its node: the node's timer and tap components do.

#include "foundation/archives/EPronoun.h"
#include "sceneplayer/Subtext.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "storygraph/components/SubplotComponents.h"
#include "storygraph/flow/Node.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Canvas;
}
class WaitForTimeNodeComponent;

class SubplotDialogNodeComponent : public SubplotComponents, public SubtextObject {
public:
    static constexpr float WIDTH = 800;
    static constexpr float HEIGHT = 350;
    static constexpr float RATIO_FACTOR = 0.7f;
    /// One float step below 6/13: the width ratio of the screens the bubble was drawn for.
    static constexpr float REFERENCE_ASPECT = 0.46153843f;
    static inline const std::vector<std::string> myBackgrounds{"Speak", "Narration", "Think", "Machine"};

    // ---- from the story graph file ----
    std::string myText;
    float myTypeSpeed = 1;
    float myStartTime = 0;
    float myEndTime = 1;
    std::string mySpeakerId;
    std::string mySubjectId;
    std::string myBackground = "Speak";

    // ---- run time ----
    Ref<SpeechBubble> mySpeechBubble;
    Ref<ui::Canvas> myCanvas;
    Ref<WaitForTimeNodeComponent> myTimeComp;
    /// The three variants by pronoun once the scene texts have arrived; empty before.
    std::vector<std::string> mySubtext;
    EPronoun myCurrentPronoun = EPronoun::Male;
    // ---- authoring ----
    int mySpeakerIndex = 0, mySubjectIndex = 0, myBackgroundIndex = 0;

    void Awake() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void Pause(bool paused) override;
    void FinishStartComponent(Port& port) override;
    void OnPreLoad() override;

    /// The line's entry from the scene texts: "Male", "Female" and "Nonbinary", in that order.
    void SetSubtext(std::shared_ptr<Entry> entry) override;
    /// The node's name: the key of the line's entry in the scene texts.
    std::string SubtextID() const override;
    std::optional<std::string> GetText(EPronoun pronoun) const;
    /// The speaker's name, or "" when the scene has no such character.
    std::string GetSpeakerName() const;
    void SetBubbleBackground(const std::string& name);

    // ---- authoring ----
    /// Every other pronoun's variant becomes the current text turned to that pronoun.
    void CopyToAll();
    void SetHuman(const std::string& speakerId);
    /// The text without the renderer's rich-text tags; an opening "<" that never closes stays.
    static std::string RemoveRichText(std::string_view text);
    /// Strips the tags from the line and its variants.
    void RemoveRichText();
    /// A point as 0..1 coordinates of a rectangle.
    static Vec2 NormalizeClick(Vec2 point, const Rect& rect);

    /// The bubble's size for a camera of that many pixels.
    static Vec2 BubbleSize(float pixelWidth, float pixelHeight);
    /// The same ratio law scales the decision buttons.
    static float WidthFactor(float pixelWidth, float pixelHeight);

    static void Describe(Type<SubplotDialogNodeComponent>& t);

private:
    void CreateBubble();
    void ApplyBubbleProperties();
    void SizeBubble();
    /// Keeps the name box off the faces in shot; with `choose` it also picks the speaker's end afresh.
    void PlaceName(bool choose);
    bool myNameChosen = false;
    /// The timer's normalised run time; none without a timer.
    std::optional<float> NodeTime() const;
};

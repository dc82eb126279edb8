// The speech bubble's template, built in code: the style background with its outline as a child, the
// line, and the speaker's name box over the top edge. Nothing in it takes taps, so a tap on the bubble
// reaches the story.

#include "sceneplayer/dialog/BubbleTemplate.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/Theme.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

using namespace theme;

namespace {

// The name box reaches 30 units, half its height, down into the bubble, so a top inset of 46
// leaves 16 units between it and the text.
constexpr float BODY_PAD_X = 60;
constexpr float BODY_PAD_TOP = 46;
constexpr float BODY_PAD_BOTTOM = 40;
constexpr float NAME_HEIGHT = 60;
constexpr float NAME_MIN_SIZE = 18;
constexpr float BODY_MIN_SIZE = 40;

void NoTaps(Object& root) {
    root.Walk([](Object& o) {
        for (auto& g : o.GetComponents<ui::Graphic>()) g->SetRaycastTarget(false);
    });
}

void BuildSpeechBubble(Object& root) {
    auto bubble = root.AddComponent<SpeechBubble>();
    ui::Builder r(root.SelfRef(), Look());
    // Anchored to the middle of the parent's bottom edge with a central pivot, so the bubble's
    // centre lies 430 units above that edge.
    r.Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
    r.Rect().SetPivot({0.5f, 0.5f});
    r.Rect().SetAnchoredPosition({0, 430});
    r.Rect().SetSize({SubplotDialogNodeComponent::WIDTH, SubplotDialogNodeComponent::HEIGHT});

    // The style sprites hold the body's shadow in a margin around it.
    float m = SpeechBubble::SPRITE_MARGIN;
    // Negative insets make the image larger than the bubble by the margin on each side, so the
    // drawn body matches the bubble's own rectangle.
    ui::Builder background = r.Image(nullptr, "Background").Stretch(-m, -m, -m, -m);
    // As a child of the background it shares the enlarged rectangle, and SpeechBubble::Show hides
    // it without naming it.
    ui::Builder outline = background.Image(nullptr, "Outline").Stretch();
    // Sliced drawing uses the borders that SetBubbleBackground puts on the sprites; keeping the
    // aspect would stop them from filling the bubble.
    for (ui::Builder* b : {&background, &outline}) {
        b->Component<ui::Image>()->SetKind(ui::Image::Kind::Sliced);
        b->Component<ui::Image>()->SetPreserveAspect(false);
    }

    ui::TextStyle story = Story(INK);
    story.alignment = ui::Anchor::MiddleCenter;
    ui::Builder body =
        r.Text(story, "").Name("BodyText").Stretch(BODY_PAD_X, BODY_PAD_BOTTOM, BODY_PAD_X, BODY_PAD_TOP);
    body.Component<ui::Text>()->SetBestFit(true, BODY_MIN_SIZE);

    ui::BoxStyle pill = Fill(ROWAN, NAME_HEIGHT / 2);
    pill.shadow = Shadow(4, 12, 0.25f);
    ui::Builder nameBox = r.Box(pill, "NameBox");
    nameBox.Rect().SetAnchors({0, 1}, {0, 1});
    nameBox.Rect().SetPivot({0, 0.5f});
    nameBox.Rect().SetAnchoredPosition({SpeechBubble::NAME_INSET, 0});
    // The width is only a start: SpeechBubble::FitRegions sets it from the length of the name.
    nameBox.Rect().SetSize({100, NAME_HEIGHT});
    ui::Builder name = nameBox.Text(Caps(VELLUM, 28), "").Name("NameText").Stretch(16, 0, 16, 0);
    auto nameText = name.Component<ui::Text>();
    nameText->SetWrap(false);
    nameText->SetBestFit(true, NAME_MIN_SIZE);
    nameBox.Active(false);

    bubble->myBackgroundImage = background.Component<ui::Image>();
    bubble->myOutlineImage = outline.Component<ui::Image>();
    bubble->myBodyText = body.Component<ui::Text>();
    bubble->myNameText = nameText;
    bubble->myNameBox = nameBox.Component<ui::Image>();
    // Needs the image references assigned above; without them no sprite would be set.
    bubble->SetBubbleBackground("Speak");
    // Comes last because it walks the finished tree: a graphic added later would keep its own tap
    // setting.
    NoTaps(root);
    root.SetLayerRecursively(layers::UI);
}

} // namespace

void RegisterBubbleTemplate() { Templates::Register(SpeechBubble::TEMPLATE, &BuildSpeechBubble); }

// The speech bubble: tag pairs and typing, the pop, the window, the player's name, the styles, and
// the four styles drawn at two screen sizes.
#include "WidgetFixture.h"

#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/archives/HumanConfig.h"
#include "menus/Theme.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

#include "engine/ui/Builder.h"

namespace {

using Pair = SpeechBubble::TagPair;

class SpeechBubbleTest : public WidgetTest {
protected:
    Ref<SpeechBubble> bubble;

    // The base SetUp runs first, before anything is built on a canvas. The bubble is made from its
    // template, so the tests exercise the same tree of images and texts that the template
    // describes.
    void SetUp() override {
        WidgetTest::SetUp();
        auto canvas = ui::Builder::Canvas("Story", theme::Look(), 0);
        bubble = Templates::Instantiate(SpeechBubble::TEMPLATE, canvas.ObjectRef())->GetComponent<SpeechBubble>();
        ASSERT_TRUE(bubble);
    }
    /// A scene whose player is called `name`.
    void Player(const std::string& name) {
        // Adding the component makes this Subhuman the scene's cast, where the bubble finds the
        // player's name. Calling this twice in one test needs the first cast destroyed in between,
        // as the name test below does.
        auto cast = Object::Create("Subhuman")->AddComponent<Subhuman>();
        auto record = std::make_shared<HumanConfig>();
        record->Id = "Player";
        record->Name = name;
        cast->AddHumanConfig(record);
    }
};

} // namespace

// A pair holds the opening run, its position, the closing tag, its position, and the opening run's
// length less one: "<b>" gives 2 and "<color=#ff0000>" gives 14. Positions count decoded
// characters in the raw line. The fourth case shows the rule for a stray "<": the run goes on to
// the next ">", so "<3 you, <b>" is taken as one opening tag of 11 characters. An opening tag
// without a closing one makes no pair.
TEST(SpeechBubbleTags, OnlyTheRunsThatTypingStripsArePaired) {
    struct Case {
        const char* line;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"<b>Hello</b> world", {{"<b>", 0, "</b>", 8, 2}}},
        {">> SYSTEM", {}},
        {"a > b <i>c</i>", {{"<i>", 6, "</i>", 10, 2}}},
        {"I <3 you, <b>truly</b>", {{"<3 you, <b>", 2, "</b>", 18, 10}}},
        {"<color=#ff0000>red</color> and <b>bold", {{"<color=#ff0000>", 0, "</color>", 18, 14}}},
        {"no close <b", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpeechBubble::ParseTags(ui::utf8::Decode(c.line)), c.pairs) << c.line;
}

// The untyped rest stays in the string in a fully transparent colour, so it still takes up room
// and the line breaks do not move. The colour pair is present even at the end, when it wraps
// nothing.
TEST_F(SpeechBubbleTest, TypingHidesTheRestAndPutsTagsBackOnceTheirWordsAreTyped) {
    bubble->SetText("<b>Hello</b> world", "", EPronoun::Male);
    // 11 characters: cut 6 types "Hello ", cut 7 "Hello w".
    EXPECT_EQ(bubble->TypedText(5.5f / 11), "Hello <color=#00000000>world</color>");
    // Half a character counts as a whole one: 6.5 of 11 shows seven. The bold tags return at this
    // cut and not at six, so the word stands plain until the character after its space is typed.
    EXPECT_EQ(bubble->TypedText(6.5f / 11), "<b>Hello</b> w<color=#00000000>orld</color>");
    EXPECT_EQ(bubble->TypedText(1), "<b>Hello</b> world<color=#00000000></color>");
    bubble->SetText(">> SYSTEM", "", EPronoun::Male);
    // Of 9 characters, 0.5 gives 4.5, which shows the five in ">> SY". The brackets count as typed
    // text because they form no tag.
    EXPECT_EQ(bubble->TypedText(0.5f), ">> SY<color=#00000000>STEM</color>");
    // A stray "<" far before a real tag never inserts past the end.
    bubble->SetText("I <3 you so much, more than words can say, <b>truly</b>", "", EPronoun::Male);
    for (float t : {0.f, 0.3f, 0.9f, 0.99f}) {
        std::string shown = bubble->TypedText(t);
        EXPECT_NE(shown.find("</color>"), std::string::npos) << t;
    }
}

TEST_F(SpeechBubbleTest, ThePlayersNameFillsTheLineAndTheSpeakerBoxFitsTheName) {
    Player("Ana");
    bubble->SetText("Hi $PLAYER, $player!   ", "Ana", EPronoun::Male);
    // Both spellings of the token are replaced, and the spaces at the end of the line are trimmed.
    EXPECT_EQ(bubble->Line(), "Hi Ana, Ana!");
    EXPECT_EQ(bubble->SpeakerName(), "ANA");
    // The width is 11.5 for each character plus a fixed 100, so the three letters of ANA give
    // 134.5.
    EXPECT_FLOAT_EQ(bubble->myNameBox->Rect().Size().x, 3 * 11.5f + 100);
    // A name that itself holds the token is not expanded again.
    Object::Destroy(Subsystem<Subhuman>::Instance()->ObjectRef(), DestroyMode::Immediate);
    Player("$player");
    bubble->SetText("I am $player.", "", EPronoun::Male);
    // Replacement makes a single pass. Searching the result again would find the token once more
    // and might never finish.
    EXPECT_EQ(bubble->Line(), "I am $player.");
}

TEST_F(SpeechBubbleTest, ItPopsFromAboveOneAndThenTypesAHundredCharactersASecondWithoutReflowing) {
    std::string line(99, 'x');
    // Puts a space at 6, 13 and so on up to 97, which leaves words of six letters that can wrap. A
    // line with no spaces would say little about reflowing.
    for (size_t i = 6; i < line.size(); i += 7) line[i] = ' ';
    bubble->SetText(line, "Maren", EPronoun::Male);
    bubble->Show(true);
    EXPECT_NEAR(std::sin(SpeechBubble::LERP_INIT * 2.09f) * 1.152f, 1.145f, 0.001f);
    Frames(1);
    EXPECT_GT(bubble->GetObject().LocalScale().x, 1.1f);
    Frames(2); // 0.1 s in all
    EXPECT_NEAR(bubble->GetObject().LocalScale().x, 1.f, 0.002f);
    EXPECT_FLOAT_EQ(bubble->LerpDelta(), 1);
    int typingEnds = 0;
    bubble->onTypingEnd.Add([&] { ++typingEnds; });
    // Two frames into the typing, the line count and the place of the first glyph are noted, to be
    // compared 26 frames later when nearly all the text is visible.
    Frames(2);
    int lines = bubble->myBodyText->LineCount();
    Vec2 first = bubble->myBodyText->Layout().glyphs.front().position;
    Frames(26);
    // 31 frames have passed, 3 for the pop and 28 for typing. At a hundred characters a second
    // that is about 93 of 99, so the end must not have been announced yet; three more frames carry
    // it past 0.99 seconds.
    EXPECT_EQ(typingEnds, 0);
    EXPECT_EQ(bubble->myBodyText->LineCount(), lines);
    EXPECT_EQ(bubble->myBodyText->Layout().glyphs.front().position, first);
    Frames(3); // one second of typing, give or take a frame
    EXPECT_EQ(typingEnds, 1);
    EXPECT_FLOAT_EQ(bubble->TypingDelta(), 1);
}

TEST_F(SpeechBubbleTest, TheWindowIncludesItsEndsAndTheNameBoxNeedsAName) {
    bubble->SetText("Hello", "", EPronoun::Male);
    bubble->SetViewTimes(0.25f, 0.75f);
    // The times walk over both edges of the window: 0.25 and 0.75 themselves are inside, 0.2 and
    // 0.8 are outside.
    for (auto [t, shown] : {std::pair{0.2f, false}, {0.25f, true}, {0.5f, true}, {0.75f, true}, {0.8f, false}}) {
        bubble->SetTime(t);
        EXPECT_EQ(bubble->IsShown(), shown) << t;
        EXPECT_EQ(bubble->myBackgroundImage->GetObject().ActiveSelf(), shown) << t;
        EXPECT_FALSE(bubble->myNameBox->GetObject().ActiveSelf()) << t;
    }
    int shows = 0;
    bubble->onShow.Add([&] { ++shows; });
    bubble->SetText("Hello", "Maren", EPronoun::Male);
    bubble->SetTime(0.5f);
    bubble->SetTime(0.6f);
    // The loop left the bubble hidden at 0.8, so the move to 0.5 shows it and counts once. Going
    // on to 0.6 stays within the window and must not announce it again.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(bubble->myNameBox->GetObject().ActiveSelf());
    EXPECT_EQ(bubble->myNameText->GetText(), "MAREN");             // before the bubble's first frame
    EXPECT_TRUE(bubble->myOutlineImage->GetObject().ActiveSelf()); // the outline goes with its background
}

// The rule has two steps: the end that covers less of the faces wins, and on a tie the speaker's
// position decides. The bubble's middle is at 50 + 220 = 270, yet a speaker at 280 still gets the
// left, so standing slightly to the right is not enough.
TEST(SpeechBubbleName, TheBoxTakesTheSpeakersEndUnlessThatCoversMoreOfAFace) {
    using Side = SpeechBubble::NameSide;
    // A bubble near the foot of a 540 x 960 screen (pixels from the bottom left), its two name boxes.
    const Rect bubble{50, 200, 440, 175}, left{72, 360, 100, 30}, right{368, 360, 100, 30};
    // The first face covers the whole left box, 100 * 30 = 3000. The second covers the whole right
    // box. The third overlaps the right box by 28 * 20 = 560, which is why the case with faces
    // under both ends picks the right.
    const Rect overLeft{60, 340, 120, 140}, overRight{330, 350, 150, 160}, overRightEdge{440, 370, 80, 100};
    struct Case {
        const char* what;
        std::vector<Rect> faces;
        std::optional<float> speaker;
        Side side;
    };
    const Case cases[] = {
        {"no one in shot", {}, std::nullopt, Side::Left},
        {"the speaker stands right", {}, 420, Side::Right},
        {"the speaker stands in the middle", {}, 280, Side::Left},
        {"a face under the left box", {overLeft}, 100, Side::Right},
        {"the speaker's own face under the right box", {overRight}, 400, Side::Left},
        {"faces under both: the end that covers less", {overLeft, overRightEdge}, 100, Side::Right},
        {"a face clear of both boxes", {{200, 600, 120, 140}}, 420, Side::Right},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeechBubble::ChooseNameSide(bubble, left, right, c.faces, c.speaker), c.side) << c.what;
    // Overlap is added face by face, so two faces in the same place count twice: 6000 and not
    // 3000.
    EXPECT_FLOAT_EQ(SpeechBubble::Covered(left, {overLeft, overLeft}), 2 * 100 * 30);
}

// NameBoxRect predicts where the box would be at either end, and its answer has to match where the
// box is actually laid out. Otherwise the choice of side would be made from wrong rectangles.
TEST_F(SpeechBubbleTest, TheNameBoxSitsAtEitherEndOfTheTopEdgeWhereItIsMeasured) {
    bubble->SetText("Hello", "Maren", EPronoun::Male);
    bubble->Show(true);
    Frames(5); // popped in
    auto bubbleRect = bubble->GetComponent<ui::RectTransform>()->WorldRect();
    for (auto side : {SpeechBubble::NameSide::Right, SpeechBubble::NameSide::Left}) {
        bubble->SetNameSide(side);
        Frames(1);
        Rect box = bubble->myNameBox->Rect().WorldRect();
        auto measured = bubble->NameBoxRect(side);
        ASSERT_TRUE(measured);
        EXPECT_NEAR(measured->x, box.x, 0.5f);
        EXPECT_NEAR(measured->y, box.y, 0.5f);
        EXPECT_NEAR(measured->width, box.width, 0.5f);
        // Straddling the top edge, one inset in from its end.
        EXPECT_NEAR(box.y + box.height / 2, bubbleRect.y + bubbleRect.height, 0.5f);
        float gap = side == SpeechBubble::NameSide::Left ? box.x - bubbleRect.x
                                                         : bubbleRect.x + bubbleRect.width - box.x - box.width;
        // The inset is in the bubble's own units while the gap is measured in world units, so it
        // is scaled by world width over local width. A bubble drawn at half its local size would
        // halve the inset as well.
        EXPECT_NEAR(gap,
                    SpeechBubble::NAME_INSET * bubbleRect.width / bubble->GetComponent<ui::RectTransform>()->Size().x,
                    0.5f);
    }
}

TEST_F(SpeechBubbleTest, HidingMidLineEndsTheTypingOnce) {
    int ends = 0;
    bubble->onTypingEnd.Add([&] { ++ends; });
    bubble->SetText("A line long enough to be hidden halfway through.", "", EPronoun::Male);
    bubble->Show(true);
    // Ten frames are 3 of popping and 7 of typing, about 23 of the line's 48 characters, so the
    // bubble is hidden well before the line is done.
    Frames(10);
    bubble->GetObject().SetActive(false);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(bubble->TypingDelta(), 1);
    // Showing the same line again and hiding it must stay silent, because its typing is already at
    // 1. Listeners that move the story on would otherwise be called twice for one line.
    bubble->GetObject().SetActive(true);
    bubble->GetObject().SetActive(false);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpeechBubbleTest, AStyleTakesItsSpritesAndAPathIsNoStyle) {
    auto background = bubble->myBackgroundImage->GetSprite(), outline = bubble->myOutlineImage->GetSprite();
    ASSERT_TRUE(background && outline);
    bubble->SetBubbleBackground("Think");
    EXPECT_NE(bubble->myBackgroundImage->GetSprite()->texture, background->texture);
    EXPECT_NE(bubble->myOutlineImage->GetSprite()->texture, outline->texture);
    auto think = bubble->myBackgroundImage->GetSprite();
    bubble->SetBubbleBackground("Whisper"); // no such sprites: both images stay
    EXPECT_EQ(bubble->myBackgroundImage->GetSprite(), think);
    // A style name becomes part of a sprite lookup, so a name holding a path is turned down before
    // that and logged. The unknown name above it also leaves the images alone, but no log line is
    // checked for it.
    bubble->SetBubbleBackground("../Backgrounds/Speak");
    EXPECT_EQ(bubble->myBackgroundImage->GetSprite(), think);
    EXPECT_TRUE(Logged("refused the style name"));
}

TEST_F(SpeechBubbleTest, TheEditorsSettingsAreKeptAndCountTheWrittenTexts) {
    EXPECT_EQ(bubble->SubtextCheck(), 0) << "no text map";
    auto map = std::make_shared<KeyMappingPackage::Dict>();
    map->Set("Male", "Hi");
    map->Set("Female", "");
    map->Set("Nonbinary", "Hey");
    bubble->SetSubtext(map);
    EXPECT_EQ(bubble->SubtextCheck(), 2);

    bubble->SetBackgroundScale(320.8f, 140.2f);
    // The fraction is cut off and not rounded: 320.8 becomes 320, where rounding would give 321.
    EXPECT_EQ(bubble->myWidth, 320);
    EXPECT_EQ(bubble->myHeight, 140);
    bubble->SetScreenPosition(12, -40);
    EXPECT_EQ(bubble->GetObject().LocalPosition(), Vec3(12, -40, 0));
    bubble->SetDuration(2.5f);
    bubble->SetFontSize(18);
    // Compares against the count the template starts with, so the test does not depend on how many
    // pointers that is.
    size_t tails = bubble->pointers.size();
    bubble->CreatePointer();
    bubble->DeletePointer();
    EXPECT_EQ(bubble->pointers.size(), tails);

    // The running copy keeps what the editor set.
    auto copy = Object::Instantiate(bubble->GetObject())->GetComponent<SpeechBubble>();
    EXPECT_FLOAT_EQ(copy->myDuration, 2.5f);
    EXPECT_EQ(copy->myFontSize, 18);
    EXPECT_EQ(copy->myWidth, 320);

    // Without a background there is nothing to size.
    bubble->myBackgroundImage = {};
    // With the image reference cleared the call must leave the stored width alone, so it stays 320
    // and does not become 10.
    bubble->SetBackgroundScale(10, 10);
    EXPECT_EQ(bubble->myWidth, 320);
}

TEST_F(SpeechBubbleTest, TheFourStylesDrawnAtTwoSizes) {
    for (IVec2 size : {IVec2{1080, 1920}, IVec2{540, 960}}) {
        auto canvas = bubble->GetObject().ParentRef();
        ui::Builder page = Backdrop(canvas);
        const char* names[] = {"Maren", "", "Maren", "Lantern"};
        const char* lines[] = {"He is holding out his hand, and the whole room has turned to look. What do I do?",
                               "The ballroom falls silent as the doors swing open.",
                               "If I take it, there is no way back.", "Access granted. Welcome home, $player."};
        std::vector<Ref<SpeechBubble>> shown;
        for (int i = 0; i < 4; ++i) {
            auto b = Templates::Instantiate(SpeechBubble::TEMPLATE, canvas)->GetComponent<SpeechBubble>();
            // The four bubbles are placed from the top down at heights 1670, 1230, 790 and 350 of
            // a layout 1920 high. These places are the same for both screens, while the size comes
            // from the screen's own pixels.
            b->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, 1920 - 250 - 440.f * float(i)});
            Vec2 s = SubplotDialogNodeComponent::BubbleSize(float(size.x), float(size.y));
            b->GetComponent<ui::RectTransform>()->SetSize(s);
            b->SetBubbleBackground(SubplotDialogNodeComponent::myBackgrounds[size_t(i)]);
            b->SetText(lines[i], names[i], EPronoun::Male);
            b->Show(true);
            shown.push_back(b);
        }
        // The fixture's own bubble sits on the same canvas and is hidden so that it stays out of
        // the picture. It is switched on again at the end of the pass.
        bubble->GetObject().SetActive(false);
        // Popped and typed.
        Shot({canvas->GetComponent<ui::Canvas>()}, size, 60,
             "bubbles_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        for (auto& b : shown) EXPECT_FLOAT_EQ(b->TypingDelta(), 1);
        // Immediate destruction takes the bubbles and the backdrop away before the next size is
        // laid out on the same canvas, so the second picture shows its own four and nothing left
        // over.
        for (auto& b : shown) Object::Destroy(b->ObjectRef(), DestroyMode::Immediate);
        Object::Destroy(page.ObjectRef(), DestroyMode::Immediate);
        bubble->GetObject().SetActive(true);
    }
}

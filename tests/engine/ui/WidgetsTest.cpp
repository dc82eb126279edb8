/*
 * Drives the engine's widgets from code on the fixture's 1080x1920 canvas and checks what they
 * store, show and report. No window is opened and no pixel is read. Widgets come from a Builder or
 * from AddComponent, and input reaches them as a hand-made KeyboardEvent or a direct Press. The
 * test bodies run no engine frame, so time moves only through StateAnimator::Advance and
 * Tween::Step, and layout only through an explicit rebuild. Most checks count callbacks, which
 * makes the order of calls inside a test part of what it proves.
 */
#include "UiFixture.h"

#include "engine/ui/Builder.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/motion/Tween.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"

using namespace ui;

namespace {

// One event can carry both keys and text. The field applies the keys first, so SelectAll together
// with "A" replaces the whole content.
KeyboardEvent Typed(std::string text, std::vector<Key> keys = {}) {
    KeyboardEvent k;
    k.text = std::move(text);
    k.keys = std::move(keys);
    return k;
}

/// Counts its clicks; wired in a template by a bound listener, which clones carry.
class ClickCounter : public Component {
public:
    // Public so that a test can read the counter of the original and of its clone separately.
    int clicks = 0;
    void Count() { ++clicks; }
};

} // namespace

TEST_F(UiTest, InputFieldLimitsFiltersAndNotifiesOnRealChange) {
    Theme theme;
    Builder root(myCanvas, theme);
    Ref<InputField> field = root.Input("Name");
    std::vector<std::string> changes;
    // Each notification adds one entry, so the size of the list counts callbacks, not characters.
    field->onValueChanged.Add([&](std::string v) { changes.push_back(v); });
    field->SetCharacterLimit(5);
    field->Focus();
    ASSERT_TRUE(field->IsFocused());
    // The five letters take seven bytes in UTF-8, as ö and ß need two each, so a limit counted in
    // bytes would cut the word short. The star and the x are dropped.
    field->OnUpdateSelected(Typed("Größe✦x")); // five characters pass, counted by character
    EXPECT_EQ(field->GetText(), "Größe");
    // The whole event gives one notification, however many characters it brought.
    EXPECT_EQ(changes.size(), 1u);
    // Backspace leaves "Größ" and the two steps left put the caret after "Gr", so the ü typed next
    // lands in the middle. One step must pass over a whole character, not over one of its bytes.
    field->OnUpdateSelected(Typed("", {Key::Backspace, Key::Left, Key::Left}));
    field->OnUpdateSelected(Typed("ü"));
    EXPECT_EQ(field->GetText(), "Grüöß");
    // A selection is replaced by what is typed.
    field->OnUpdateSelected(Typed("A", {Key::SelectAll}));
    EXPECT_EQ(field->GetText(), "A");
    // From code: only a real change notifies; without notify never.
    size_t n = changes.size();
    field->SetText("A");
    field->SetTextWithoutNotify("Zed");
    EXPECT_EQ(changes.size(), n);
    // Exactly five characters, so it fits the limit set above.
    field->SetText("Maren");
    EXPECT_EQ(changes.size(), n + 1);
    // Content filters: built in, and a hook.
    field->SetText("");
    field->SetContentType(InputField::ContentType::Integer);
    // The letter is refused, and so is the second minus, since a sign may only stand first:
    // "-12a3-" leaves "-123".
    field->OnUpdateSelected(Typed("-12a3-"));
    EXPECT_EQ(field->GetText(), "-123");
    field->SetText("");
    field->SetContentType(InputField::ContentType::Standard);
    // The hook gets the text so far, a position and the new character, and answers the character
    // to insert; zero drops it.
    field->SetFilter([](const std::u32string&, size_t, char32_t c) -> char32_t { return c == U'x' ? 0 : c; });
    field->OnUpdateSelected(Typed("axbx"));
    EXPECT_EQ(field->GetText(), "ab");
    // Losing focus ends the edit.
    std::string ended;
    field->onEndEdit.Add([&](std::string v) { ended = v; });
    // Focus follows the event system's selection, so clearing that is enough to end the edit and
    // hand over the final text.
    EventSystem::SetSelected(nullptr);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "ab");
}

TEST_F(UiTest, DropdownOpensListAndPicks) {
    Theme theme;
    Builder root(myCanvas, theme);
    Ref<Dropdown> d = root.Dropdown({"English", "Deutsch", "Français"}).Size(600, 110).Anchor("MiddleCenter");
    int picked = -1, calls = 0;
    d->onValueChanged.Add([&](int v) {
        picked = v;
        ++calls;
    });
    // A new dropdown already stands at 0, so this is no change and must stay silent.
    d->SetValue(0);
    EXPECT_EQ(calls, 0);
    // Moves the value to 1 without a call, so the later pick of 2 is a real change and the only
    // one counted.
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(calls, 0);
    d->Show();
    ASSERT_TRUE(d->IsOpen());
    // The open list is looked up by name from the canvas, and holds one child with a Button for
    // each option.
    Object* list = myCanvas->Find("Dropdown List").Get();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->ChildCount(), 3u);
    // Picking does three things at once: it reports the index, closes the list and puts the
    // option's text on the dropdown's label.
    list->Child(2).GetComponent<Button>()->Press();
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d->IsOpen());
    EXPECT_EQ(d->GetObject().GetComponentInChildren<Text>()->GetText(), "Français");
}

TEST_F(UiTest, StateAnimatorPlaysNamedStates) {
    auto o = Object::Create("Counter", myCanvas);
    auto img = o->AddComponent<Image>();
    auto anim = o->AddComponent<StateAnimator>();
    // The three tracks share one clock: scale runs from 0 to 0.2 s, colour from 0.1 to 0.2 s, and
    // the sprite changes at 0.15 s. The state is finished when the last track ends.
    auto& state = anim->AddState("CurrencyAdded");
    StateAnimator::Track pop;
    pop.property = StateAnimator::Property::Scale;
    pop.from = Vec4(1.2f, 1.2f, 1, 0);
    pop.to = Vec4(1, 1, 1, 0);
    pop.duration = 0.2f;
    state.tracks.push_back(pop);
    StateAnimator::Track tint;
    tint.property = StateAnimator::Property::Color;
    // Starts from the colour the image has, so no from value is given.
    tint.fromCurrent = true;
    tint.to = Color::Hex(0xF3D794).ToVec4();
    tint.delay = 0.1f;
    tint.duration = 0.1f;
    state.tracks.push_back(tint);
    auto picture = std::make_shared<Sprite>();
    StateAnimator::Track swap;
    swap.property = StateAnimator::Property::Sprite;
    swap.sprite = picture;
    swap.delay = 0.15f;
    state.tracks.push_back(swap);
    std::string finished;
    anim->onStateFinished.Add([&](std::string s) { finished = s; });

    EXPECT_FALSE(anim->Play("Nothing"));
    ASSERT_TRUE(anim->Play("CurrencyAdded"));
    // Play applies the start of the scale track at once, before any time has passed.
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.2f);
    anim->Advance(0.1f);
    EXPECT_GT(o->LocalScale().x, 1.f);
    EXPECT_LT(o->LocalScale().x, 1.2f);
    EXPECT_EQ(img->GetSprite(), nullptr);
    // Brings the clock to 0.16 s, just past the sprite's delay of 0.15 s; at 0.1 s the image still
    // had none.
    anim->Advance(0.06f);
    EXPECT_EQ(img->GetSprite(), picture);
    // Now at 0.26 s, beyond the end at 0.2 s: the tracks must rest exactly on their targets and
    // not overshoot.
    anim->Advance(0.1f);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.f);
    EXPECT_EQ(img->GetColor(), Color::Hex(0xF3D794));
    EXPECT_EQ(finished, "CurrencyAdded");

    // Tweens ease out and stop with their object.
    auto t = Object::Create("Tweened", myCanvas);
    Tween::Scale(t, Vec3(0.96f), 0.08f);
    Tween::Step(0.04f);
    // Halfway through the 0.08 s a linear tween would stand at 0.98; easing out has gone further
    // down by then.
    float half = t->LocalScale().x;
    EXPECT_LT(half, 1 - 0.04f * 0.5f); // past the linear midpoint: eased out
    // 0.09 s in total, more than the duration, so the tween ends exactly on 0.96.
    Tween::Step(0.05f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 0.96f);
    Tween::Scale(t, Vec3(2), 1);
    Object::Destroy(t, DestroyMode::Immediate);
    // The step after the destruction drops the tween instead of touching the dead object. The
    // count of zero also shows that the finished tween was removed.
    Tween::Step(0.1f);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(UiTest, BuiltTemplateClonesWithItsWiring) {
    Theme theme;
    auto tpl = Object::Create("Tile", myCanvas);
    auto counter = tpl->AddComponent<ClickCounter>();
    Builder tile(tpl, theme);
    tile.Column(12);
    Ref<Button> buy = tile.Button("Purchase");
    // Bind names a component and a method, which lets a clone point the listener at its own
    // ClickCounter.
    buy->onClick.Bind(counter, &ClickCounter::Count);
    Ref<Text> title = tile.Text("Emerald Evening");

    auto copy = Object::Instantiate(*tpl, myCanvas);
    auto copyButton = copy->GetComponentInChildren<Button>();
    ASSERT_TRUE(copyButton);
    ASSERT_NE(copyButton.Get(), buy.Get());
    copyButton->Press();
    EXPECT_EQ(copy->GetComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(counter->clicks, 0);
    // The button was built first and is child 0, so the title is child 1.
    EXPECT_EQ(copy->Child(1).GetComponent<Text>()->GetText(), "Emerald Evening");
    // The copy's button keeps its target graphic inside the copy.
    EXPECT_EQ(&copyButton->TargetGraphic()->GetObject(), &copyButton->GetObject());
    RegisterUiTypes();
    EXPECT_EQ(copyButton->ToString(), "Button (Button)");
}

TEST_F(UiTest, TwoHundredLabelledTilesBatchIntoFewDrawCalls) {
    Theme theme;
    theme.card.radius = 28;
    theme.card.shadow = {true, {0, -8}, 22, {0, 0, 0, 0.3f}, 0};
    Builder root(myCanvas, theme);
    Builder grid = root.Node("Grid").Stretch();
    grid.Grid({100, 90}, {6, 6}, 10);
    for (int i = 0; i < 200; ++i) {
        Builder t = grid.Card();
        t.Text(std::to_string(i)).Stretch();
        t.Icon("diamond", 30, Color::White()).Anchor("UpperRight");
    }
    // Collect comes after the rebuild, since no engine frame runs here to place the tiles.
    LayoutRebuilder::RebuildIfChanged();
    DrawList list;
    UiRenderer::Collect(list);
    // Each tile brings at least a card, a label and an icon: 200 times 3 is 600.
    EXPECT_GE(list.GraphicCount(), 600u);
    EXPECT_LT(list.Batches().size(), 30u);
    // Tiles must share batches across the whole grid; one batch per tile would already give 200.
    EXPECT_LE(list.Batches().size(), 3u);
}

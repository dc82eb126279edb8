/*
 * Sends pointer events and direct calls to toggles, sliders, buttons and scroll areas, and checks
 * who receives them and what changes. Boxes are placed in canvas units with y pointing up, so a
 * pointer position can be compared with a rectangle by plain arithmetic. A pointer event goes
 * through EventSystem::Process, which finds the graphic under it and passes the press, drag or
 * release on to a control. Gestures must be fed in order, press, moves while held, then release.
 * Inertia and spring-back are advanced by hand with ScrollRect::Step.
 */
#include "engine/ui/UiFixture.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/events/EventSystem.h"

using namespace ui;

namespace {

// Anchors and pivot all sit at the lower left corner, so the anchored position is the box's corner
// within its parent and the size delta is its full size. With other anchors the numbers in the
// tests would no longer be plain coordinates.
Ref<Image> Box(const Ref<Object>& parent, const char* name, Rect r) {
    auto o = Object::Create(name, parent);
    auto img = o->AddComponent<Image>();
    auto& rt = img->Rect();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(r.Min());
    rt.SetSizeDelta(r.Size());
    return img;
}

// The three flags say that the pointer is down, that it went down in this event and that it came
// up in this event. A move while held is therefore true, false, false.
void Tap(Vec2 p) {
    EventSystem::Process({p, true, true, false});
    EventSystem::Process({p, false, false, true});
}

} // namespace

TEST_F(UiTest, ToggleSetFromCodeFiresOnlyOnRealChange) {
    auto group = myCanvas->AddComponent<ToggleGroup>();
    std::vector<std::pair<int, bool>> seen;
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        auto t = Object::Create("Toggle", myCanvas)->AddComponent<Toggle>();
        t->SetGroup(group);
        // The index is captured by value, since the loop variable is gone when the callback runs.
        t->onValueChanged.Add([&seen, i](bool on) { seen.emplace_back(i, on); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}}));
    toggles[1]->SetIsOn(true); // the group turns the first off
    EXPECT_FALSE(toggles[0]->IsOn());
    // Three entries in all: the first toggle's on, then its off, then the second's on. The one
    // that loses its place reports before the one that takes it.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], std::make_pair(0, false));
    EXPECT_EQ(seen[2], std::make_pair(1, true));
    seen.clear();
    // The silence covers the whole group: the second toggle goes off as a result, and it does not
    // report either.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(toggles[1]->IsOn());
    // The only one on stays on when switching off is not allowed.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(seen.empty());

    auto slider = Object::Create("Slider", myCanvas)->AddComponent<Slider>();
    int changes = 0;
    slider->onValueChanged.Add([&](float) { ++changes; });
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    // Whole numbers turn 3.4 into 3, which is the first change counted.
    slider->SetValue(3.4f);
    slider->SetValue(3.1f); // rounds to the same 3
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 7.f);
    // Clamped to the top of the range, 10. Coming from 7 this is a real change, the second one.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->Value(), 10.f);
    EXPECT_EQ(changes, 2);

    // A stepped slider lands on multiples of its step, and never past its top.
    auto stepped = Object::Create("Stepped", myCanvas)->AddComponent<Slider>();
    stepped->SetRange(0, 1);
    stepped->SetStep(0.05f);
    // The nearest step wins: 0.1817 / 0.05 is 3.63, so step 4 gives 0.2, while 0.174 / 0.05 is
    // 3.48 and step 3 gives 0.15. Input below the range ends at 0. With a range of 0 to 1 the
    // normalized value and the value are the same number.
    for (auto [in, out] : {std::pair{0.1817f, 0.2f}, {0.174f, 0.15f}, {0.5f, 0.5f}, {0.99f, 1.f}, {-1.f, 0.f}}) {
        stepped->SetNormalizedValue(in);
        EXPECT_NEAR(stepped->Value(), out, 1e-5f) << in;
    }
}

TEST_F(UiTest, RaycastOrderRespectsSortingAndGroups) {
    // Two canvases: the dialog (order 10) over the screen (order 0), whatever their creation order.
    auto dialog = Object::Create("Dialog");
    dialog->AddComponent<Canvas>()->SetSortingOrder(10);
    dialog->SetLayer(layers::UI);
    myCanvas->GetComponent<Canvas>()->SetSortingOrder(0);
    auto under = Box(myCanvas, "Under", {0, 0, 500, 500});
    auto over = Box(myCanvas, "Over", {100, 100, 100, 100});
    auto scrim = Box(dialog, "Scrim", {0, 0, 1080, 1920});
    scrim->GetObject().SetLayer(layers::UI);

    // The point lies in all three boxes, and the hits come front to back: canvas order decides
    // first, then the order within a canvas.
    auto hits = EventSystem::RaycastAll({150, 150});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object.Get(), &scrim->GetObject());
    EXPECT_EQ(hits[0].layer, layers::UI);
    EXPECT_EQ(hits[1].object.Get(), &over->GetObject()); // the later sibling lies on top
    EXPECT_EQ(hits[2].object.Get(), &under->GetObject());

    // A scrim swallows the tap meant for a button beneath.
    int clicks = 0;
    // The button uses the box that is already there, so the scrim still covers it.
    auto button = over->GetObject().AddComponent<Button>();
    button->onClick.Add([&] { ++clicks; });
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    // A group that lets the pointer through, or a graphic that is no target, is skipped.
    dialog->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    over->SetRaycastTarget(false);
    hits = EventSystem::RaycastAll({150, 150});
    // Two boxes drop out for different reasons, the scrim through its group and the upper box
    // through its own flag.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.Get(), &under->GetObject());
    // A group that is not interactable disables the button.
    over->SetRaycastTarget(true);
    myCanvas->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // Masks clip hits as they clip drawing.
    auto masked = Box(myCanvas, "Viewport", {600, 600, 100, 100});
    masked->GetObject().AddComponent<Mask>();
    // Reaches from 600 to 1000 on both axes, far outside its 100 unit viewport. The point 650 is
    // inside both and hits the child before its parent; 900 is inside the content but cut off by
    // the mask, and nothing else there takes a hit.
    auto inside = Box(masked->ObjectRef(), "Content", {0, 0, 400, 400});
    EXPECT_EQ(EventSystem::RaycastAll({650, 650})[0].object.Get(), &inside->GetObject());
    EXPECT_EQ(EventSystem::RaycastAll({900, 900}).size(), 0u);
}

TEST_F(UiTest, ScrollInertiaDecaysAndElasticityReturns) {
    auto view = Box(myCanvas, "View", {0, 0, 400, 400});
    view->GetObject().AddComponent<Mask>();
    auto content = Child(view->ObjectRef(), "Content");
    content->SetAnchorPreset("UpperLeft");
    // The content is 2000 high in a view of 400, so it can travel 1600. Its y is 0 at the top and
    // grows as the list scrolls down.
    content->SetSizeDelta({400, 2000});
    auto scroll = view->GetObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetAxes(false, true);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f, 1e-4); // at the top

    // Gliding: the speed falls every step and the content keeps moving the same way.
    scroll->SetVelocity({0, 3000});
    float last = 3000, y = content->AnchoredPosition().y;
    for (int i = 0; i < 10; ++i) {
        scroll->Step(1.f / 30);
        EXPECT_LT(scroll->Velocity().y, last);
        EXPECT_GT(content->AnchoredPosition().y, y);
        last = scroll->Velocity().y;
        y = content->AnchoredPosition().y;
    }
    // Ten seconds are enough for the speed to reach exactly zero, not merely a small number.
    for (int i = 0; i < 300; ++i) scroll->Step(1.f / 30);
    EXPECT_EQ(scroll->Velocity().y, 0.f);
    EXPECT_LE(content->AnchoredPosition().y, 1600.f + 0.5f); // never beyond the end once settled

    // Pulled past the top, it springs back.
    scroll->SetVerticalNormalizedPosition(1);
    // Negative y pulls the content 150 units below its resting place at the top. It has to be set
    // directly, as a normalized position of 1 means y = 0.
    content->SetAnchoredPosition({0, -150});
    for (int i = 0; i < 60; ++i) scroll->Step(1.f / 60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.f, 1.f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 1600 units of travel.
    EXPECT_NEAR(content->AnchoredPosition().y, 800.f, 0.01f);
}

TEST_F(UiTest, DragAcrossARowScrollsTheList) {
    auto view = Box(myCanvas, "List", {0, 0, 600, 800});
    auto content = Child(view->ObjectRef(), "Content");
    content->SetAnchorPreset("UpperLeft");
    content->SetSizeDelta({600, 3000});
    auto list = view->GetObject().AddComponent<ScrollRect>();
    list->SetContent(content);
    list->SetAxes(false, true);

    // The content hangs from the top of the view, so its lower edge is at 800 - 3000 = -2200 and
    // the row covers y from 400 to 700 on the canvas.
    auto row = Box(content->ObjectRef(), "Row", {0, 2600, 600, 300});
    auto rowContent = Child(row->ObjectRef(), "RowContent");
    rowContent->SetAnchorPreset("UpperLeft");
    rowContent->SetSizeDelta({2000, 300});
    auto strip = row->GetObject().AddComponent<ScrollRect>();
    strip->SetContent(rowContent);
    strip->SetAxes(true, false);

    Vec2 start{300, 700};
    EventSystem::Process({start, true, true, false});
    // The drag drifts 2 units sideways while it climbs 200. The main direction decides, so the
    // inner row must pass the drag on to the list around it.
    for (int i = 1; i <= 10; ++i) EventSystem::Process({start + Vec2(2, 20 * i), true, false, false});
    EventSystem::Process({start + Vec2(2, 200), false, false, true});
    // The full 200 units count, including the first ones before the drag was recognised. No Step
    // runs, so inertia adds nothing.
    EXPECT_NEAR(content->AnchoredPosition().y, 200.f, 1.f);
    EXPECT_EQ(rowContent->AnchoredPosition().x, 0.f);

    // Sideways, the row scrolls itself.
    Vec2 s2{300, 650};
    EventSystem::Process({s2, true, true, false});
    // Now 200 units to the left with 1 unit of drift down: the row takes the drag and the list
    // must stay at 200.
    for (int i = 1; i <= 10; ++i) EventSystem::Process({s2 - Vec2(20 * i, 1), true, false, false});
    EventSystem::Process({s2 - Vec2(200, 1), false, false, true});
    EXPECT_NEAR(rowContent->AnchoredPosition().x, -200.f, 1.f);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.f, 1.f);
}

TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverItAndSliderFollowsDrag) {
    auto img = Box(myCanvas, "Button", {100, 100, 200, 100});
    auto button = img->GetObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // Pressed, dragged off and released elsewhere: no click.
    EventSystem::Process({{150, 150}, true, true, false});
    // The button ends at x = 300 and y = 200, so the release is well outside it. The release goes
    // elsewhere, but the press must still be forgotten without a click.
    EventSystem::Process({{600, 600}, false, false, true});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    auto track = Box(myCanvas, "Track", {100, 500, 400, 40});
    auto slider = track->GetObject().AddComponent<Slider>();
    auto fill = Child(track->ObjectRef(), "Fill");
    slider->SetFillRect(fill);
    // The press alone moves the slider, without a drag: the track starts at x = 100 and is 400
    // wide, so 200 gives (200 - 100) / 400 = 0.25.
    EventSystem::Process({{200, 520}, true, true, false});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    EventSystem::Process({{400, 520}, true, false, false});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
    EventSystem::Process({{400, 520}, false, false, true});
    // The fill follows the value: 0.75 of the 400 unit track is 300.
    EXPECT_NEAR(fill->WorldRect().width, 300.f, 0.01f);
}

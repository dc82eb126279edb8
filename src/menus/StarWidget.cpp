/*
 * Shows a rating as a row of five stars, each with three pictures of which one is shown, an
 * animator and a flame. The row turns a filled and a total count into one state per star, and each
 * star then switches its pictures and asks its animator for the matching look. The flames are set
 * last, because they are lit from the states that the stars hold by then. Missing stars, flames,
 * pictures or animators are skipped, so a partly wired row still works.
 */
#include "menus/StarWidget.h"

#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/StateAnimator.h"
#include "menus/Theme.h"

// ---------------------------------------------------------------- one star

void StarElement::Awake() {
    if (!myAnimator) myAnimator = GetComponent<ui::StateAnimator>();
}

void StarElement::OnEnable() { SetFill(myState); }

void StarElement::SetFill(StarState state) {
    // Looked up here as well as in Awake, so the result does not depend on which of the two runs
    // first.
    if (!myAnimator) myAnimator = GetComponent<ui::StateAnimator>();
    // PlayState ignores an inactive object, so the star is switched on first. If that runs
    // OnEnable at once, the nested call uses the old state, and the lines below overwrite it.
    if (HasObject() && !GetObject().ActiveSelf()) GetObject().SetActive(true);
    myState = state;
    if (myDisabledStar) myDisabledStar->SetActive(state == StarState::DISABLED);
    if (myEmptyStar) myEmptyStar->SetActive(state == StarState::EMPTY);
    if (myFullStar) myFullStar->SetActive(state == StarState::FULL);
    if (!myAnimator) return;
    // The pictures change at once, while the look follows after a short delay. The lambda copies
    // the state, so it plays the one asked for here, whatever myState holds by then.
    Invoke(
        [this, state] {
            switch (state) {
            case StarState::FULL: SetFull(); break;
            case StarState::EMPTY: SetEmpty(); break;
            case StarState::DISABLED: SetDisabled(); break;
            }
        },
        0.01f);
}

void StarElement::PlayState(const char* name) {
    // A look requested while the star is hidden is dropped; OnEnable makes up for it by applying
    // myState again.
    if (myAnimator && GetObject().ActiveInHierarchy()) myAnimator->Play(name);
}

void StarElement::SetFull() { PlayState("StarFull"); }
void StarElement::SetEmpty() { PlayState("StarEmpty"); }
void StarElement::SetDisabled() { PlayState("StarDisabled"); }

void StarElement::AnimateFill() {
    PlayState("StarFillAnimation");
    // Set at once and not when the animation ends, so a SetFire straight afterwards already counts
    // this star as full.
    myState = StarState::FULL;
}

// ---------------------------------------------------------------- the row

Ref<StarElement> StarWidget::Star(int i) const {
    const Ref<StarElement>* stars[MAX_STARS] = {&myStar1, &myStar2, &myStar3, &myStar4, &myStar5};
    // Counting starts at 1: Star(3) reads stars[2], while 0 and 6 give a null reference.
    return i >= 1 && i <= MAX_STARS ? *stars[i - 1] : Ref<StarElement>();
}

Ref<Object> StarWidget::Fire(int i) const {
    const Ref<Object>* fires[MAX_STARS] = {&myFire1, &myFire2, &myFire3, &myFire4, &myFire5};
    return i >= 1 && i <= MAX_STARS ? *fires[i - 1] : Ref<Object>();
}

void StarWidget::SetFill(int filled, int total) {
    for (int i = 1; i <= MAX_STARS; ++i) {
        auto star = Star(i);
        if (!star) continue;
        using S = StarElement::StarState;
        // SetFill(3, 4) gives three full stars, one empty and one disabled. Full is tested first,
        // so SetFill(5, 3) still fills all five.
        star->SetFill(filled >= i ? S::FULL : total >= i ? S::EMPTY : S::DISABLED);
    }
    // Must follow the loop, as SetFire reads the new states. SetFill(0, 0) passes true here but
    // lights nothing, since no star is full.
    SetFire(filled >= total);
    if (auto rect = GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuild(*rect);
    myStars = filled;
}

void StarWidget::SetFire(bool enable) {
    // Everything goes out first, so a star that is no longer full loses its flame even when enable
    // is true.
    for (int i = 1; i <= MAX_STARS; ++i)
        if (auto fire = Fire(i)) fire->SetActive(false);
    for (int i = 1; i <= MAX_STARS; ++i) {
        auto star = Star(i);
        auto fire = Fire(i);
        if (star && fire && star->State() == StarElement::StarState::FULL) fire->SetActive(enable);
    }
}

void StarWidget::AnimateFill(int star) {
    if (auto element = Star(star)) {
        if (myFillSound)
            if (auto audio = AudioManager::Instance()) audio->Play(myFillSound, AudioManager::eChannel::SFX, 0);
        element->AnimateFill();
    }
    myStars = star;
}

namespace {

/// The four looks of a star: a pop while filling, then steady scales per state.
void AddStarStates(ui::StateAnimator& animator, const Ref<Object>& full) {
    using P = ui::StateAnimator::Property;
    // Start and end scale are equal, so each of these looks rests at one size. The names must
    // match the strings that StarElement passes to PlayState.
    auto steady = [&](const char* name, float scale) {
        auto& state = animator.AddState(name);
        state.tracks.push_back({P::Scale, {}, 0, 0.15f, ui::Ease::OutCubic, {}, Vec4(scale), Vec4(scale), true});
    };
    steady("StarFull", 1.f);
    steady("StarEmpty", 1.f);
    steady("StarDisabled", 0.85f);
    auto& fill = animator.AddState("StarFillAnimation");
    fill.tracks.push_back({P::Active, full, 0, 0, ui::Ease::OutCubic, {}, Vec4(0), Vec4(1), false, {}, true});
    // OutBack overshoots its end value before settling, which gives the pop from 0.4 to full size.
    fill.tracks.push_back({P::Scale, {}, 0, 0.35f, ui::Ease::OutBack, {}, Vec4(0.4f), Vec4(1), false});
}

} // namespace

Ref<StarWidget> StarWidget::Build(const ui::Builder& parent, float size) {
    // Five cells and the four gaps of 4 between them: a size of 60 gives 5 * 60 + 16 = 316.
    ui::Builder row = parent.Node("StarWidget").Size(size * MAX_STARS + 4 * (MAX_STARS - 1), size);
    row.Row(4, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    auto widget = row.Get().AddComponent<StarWidget>();
    Ref<StarElement>* stars[MAX_STARS] = {&widget->myStar1, &widget->myStar2, &widget->myStar3, &widget->myStar4,
                                          &widget->myStar5};
    Ref<Object>* fires[MAX_STARS] = {&widget->myFire1, &widget->myFire2, &widget->myFire3, &widget->myFire4,
                                     &widget->myFire5};
    for (int i = 0; i < MAX_STARS; ++i) {
        ui::Builder cell = row.Node("Star" + std::to_string(i + 1)).Size(size, size);
        // The flame glows behind the star, a warm halo a little larger than it.
        Ref<Object> fire = cell.Icon("star", size * 1.45f, theme::STARS.WithAlpha(0.35f)).Name("Fire").ObjectRef();
        fire->SetActive(false);
        *fires[i] = fire;
        auto element = cell.Get().AddComponent<StarElement>();
        element->myFullStar = cell.Icon("star", size, theme::STARS).Name("Full").ObjectRef();
        element->myEmptyStar = cell.Icon("star-outline", size, theme::STARS).Name("Empty").ObjectRef();
        element->myDisabledStar =
            cell.Icon("star-outline", size, theme::STARS.WithAlpha(0.3f)).Name("Disabled").ObjectRef();
        auto animator = cell.Get().AddComponent<ui::StateAnimator>();
        // The full picture must exist by now, because the filling animation keeps it as the target
        // of its Active track.
        AddStarStates(*animator, element->myFullStar);
        element->SetAnimator(animator);
        // All three pictures have just been created, so this call is what leaves only the empty
        // one showing.
        element->SetFill(StarElement::StarState::EMPTY);
        *stars[i] = element;
    }
    return widget;
}

#pragma once
// Five stars that show a rating out of a number of possible stars: a full star for each point, an
// empty one for each point still possible, a disabled one beyond. A full rating sets the full stars on
// fire, and a single star can animate its filling with a sound. Screens and story choices share it.

#include "engine/core/Object.h"
#include "menus/AudioManager.h"

namespace ui {
class Builder;
class StateAnimator;
} // namespace ui

class StarElement : public Component {
public:
    enum class StarState { DISABLED = 0, EMPTY = 1, FULL = 2 };

    Ref<Object> myDisabledStar, myEmptyStar, myFullStar;
    Ref<ui::StateAnimator> myAnimator;

    StarState State() const { return myState; }
    /// Shows the picture of the state; the animator then plays the state's look.
    void SetFill(StarState state);
    /// Plays the filling; the star counts as full from now on.
    void AnimateFill();
    void SetFull();
    void SetEmpty();
    void SetDisabled();
    void SetAnimator(Ref<ui::StateAnimator> animator) { myAnimator = std::move(animator); }

    void Awake() override;
    void OnEnable() override;

private:
    void PlayState(const char* name);
    StarState myState = StarState::EMPTY;
};

class StarWidget : public Component {
public:
    static constexpr int MAX_STARS = 5;

    Ref<StarElement> myStar1, myStar2, myStar3, myStar4, myStar5;
    ClipPtr myFillSound;
    Ref<Object> myFire1, myFire2, myFire3, myFire4, myFire5;

    /// Star i is full when filled >= i, empty when total >= i, disabled otherwise; the full stars burn
    /// when filled reaches total.
    void SetFill(int filled, int total);
    /// Fire on or off for the full stars; the others never burn.
    void SetFire(bool enable);
    /// Animates the filling of one star (1 to 5) with the fill sound; other values only record it.
    void AnimateFill(int star);
    int Stars() const { return myStars; }
    Ref<StarElement> Star(int i) const; // 1 to 5
    Ref<Object> Fire(int i) const;      // 1 to 5

    /// A row of five stars of `size` canvas units under `parent`, in the theme's star colour, each
    /// with a flame behind it and the four animator states.
    static Ref<StarWidget> Build(const ui::Builder& parent, float size);

private:
    int myStars = 0;
};

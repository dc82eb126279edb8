#pragma once
// Five stars that show a rating out of a number of possible stars: a full star for each point, an
// empty one for each point still possible, a disabled one beyond. Screens and story choices share it.

#include "engine/core/Object.h"

namespace ui {
class Builder;
}

class StarElement : public Component {
public:
    enum class StarState { DISABLED = 0, EMPTY = 1, FULL = 2 };

    Ref<Object> myDisabledStar, myEmptyStar, myFullStar;

    StarState State() const { return myState; }
    /// Shows the picture of the state.
    void SetFill(StarState state);

private:
    StarState myState = StarState::EMPTY;
};

class StarWidget : public Component {
public:
    static constexpr int MAX_STARS = 5;

    Ref<StarElement> myStar1, myStar2, myStar3, myStar4, myStar5;

    /// Star i is full when filled >= i, empty when total >= i, disabled otherwise.
    void SetFill(int filled, int total);
    int Stars() const { return myStars; }

    /// A row of five stars of `size` canvas units under `parent`, in the theme's star colour.
    static Ref<StarWidget> Build(const ui::Builder& parent, float size);

private:
    int myStars = 0;
};

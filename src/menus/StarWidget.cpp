#include "menus/StarWidget.h"

#include "engine/ui/Builder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "menus/Theme.h"

void StarElement::SetFill(StarState state) {
    myState = state;
    if (myDisabledStar) myDisabledStar->SetActive(state == StarState::DISABLED);
    if (myEmptyStar) myEmptyStar->SetActive(state == StarState::EMPTY);
    if (myFullStar) myFullStar->SetActive(state == StarState::FULL);
}

void StarWidget::SetFill(int filled, int total) {
    Ref<StarElement>* stars[MAX_STARS] = {&myStar1, &myStar2, &myStar3, &myStar4, &myStar5};
    for (int i = 1; i <= MAX_STARS; ++i) {
        auto& star = *stars[i - 1];
        if (!star) continue;
        using S = StarElement::StarState;
        star->SetFill(filled >= i ? S::FULL : total >= i ? S::EMPTY : S::DISABLED);
    }
    myStars = filled;
    if (auto rect = GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuild(*rect);
}

Ref<StarWidget> StarWidget::Build(const ui::Builder& parent, float size) {
    ui::Builder row = parent.Node("StarWidget").Size(size * MAX_STARS + 4 * (MAX_STARS - 1), size);
    row.Row(4, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    auto widget = row.Get().AddComponent<StarWidget>();
    Ref<StarElement>* stars[MAX_STARS] = {&widget->myStar1, &widget->myStar2, &widget->myStar3, &widget->myStar4,
                                          &widget->myStar5};
    for (int i = 0; i < MAX_STARS; ++i) {
        ui::Builder cell = row.Node("Star" + std::to_string(i + 1)).Size(size, size);
        auto element = cell.Get().AddComponent<StarElement>();
        element->myFullStar = cell.Icon("star", size, theme::STARS).Name("Full").ObjectRef();
        element->myEmptyStar = cell.Icon("star-outline", size, theme::STARS).Name("Empty").ObjectRef();
        element->myDisabledStar =
            cell.Icon("star-outline", size, theme::STARS.WithAlpha(0.3f)).Name("Disabled").ObjectRef();
        element->SetFill(StarElement::StarState::EMPTY);
        *stars[i] = element;
    }
    return widget;
}

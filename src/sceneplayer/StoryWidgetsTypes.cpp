/*
 * Registers the types and templates of the widgets that a story shows over the scene, and builds
 * the one widget defined here, the check mark. RegisterStoryWidgetsTypes can run alone or as the
 * last step of RegisterScenePlayerTypes. The templates of bubbles and decisions are registered by
 * their own functions, called at the end.
 */
#include "sceneplayer/StoryWidgetsTypes.h"

#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Builder.h"
#include "foundation/assets/TemplateAsset.h"
#include "menus/Theme.h"
#include "sceneplayer/decisions/DecisionHandler.h"
#include "sceneplayer/decisions/DecisionOption.h"
#include "sceneplayer/decisions/DecisionPricedOptions.h"
#include "sceneplayer/decisions/DecisionTemplates.h"
#include "sceneplayer/decisions/SubplotDecisionNodeComponent.h"
#include "sceneplayer/dialog/BubbleTemplate.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

// Fills the empty root of a template asset: layer and component first, then the two icons through
// a builder that works on the same root. The file name is unused, as nothing is read from disk.
void CheckmarkUIWidget::Build(Object& root, const std::string&) {
    using namespace theme;
    root.SetLayer(layers::UI);
    root.AddComponent<CheckmarkUIWidget>();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    // The dark shade is larger than the check (300 against 280) and set 6 units away from it (174
    // against 180), so it shows as a rim that is wider on one side. Moving one icon means moving
    // the other.
    r.Icon("circle", 300, NIGHT.WithAlpha(0.55f)).Name("Shade").Anchor("MiddleCenter").Position(0, 174);
    r.Icon("check-circle", 280, GILT_TOP).Name("Check").Anchor("MiddleCenter").Position(0, 180);
}

// Runs once; later calls return at once. UIWidget and DecisionOption are registered ahead of the
// classes that name them as base.
void RegisterStoryWidgetsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<SpeechBubble::Pointer>("SpeechBubble+Pointer");
    Types::Register<SpeechBubble>("SpeechBubble");
    Types::Register<UIWidget>("UIWidget");
    Types::Register<CheckmarkUIWidget, UIWidget>("CheckmarkUIWidget");
    Types::Register<SubplotDialogNodeComponent, SubplotComponents>("SubplotDialogNodeComponent");

    using Kind = Decisions::DecisionType;
    Enums::Register<Kind>("Decisions+DecisionType", {{"NORMAL", Kind::NORMAL},
                                                     {"CLOTHING", Kind::CLOTHING},
                                                     {"CLOSET", Kind::CLOSET},
                                                     {"MOOD", Kind::MOOD},
                                                     {"STYLERATING", Kind::STYLERATING}});
    using Layout = DecisionHandler::LayoutType;
    Enums::Register<Layout>("DecisionHandler+LayoutType",
                            {{"VERTICAL", Layout::VERTICAL}, {"HORIZONTAL", Layout::HORIZONTAL}});
    using Status = DecisionOption::eStatus;
    Enums::Register<Status>("DecisionOption+eStatus", {{"NONE", Status::NONE}, {"CONFIRMED", Status::CONFIRMED}});
    using Outfit = DecisionStyleRating::WhichOutfit;
    // Other code may have registered this enum already; its entry is then kept.
    if (!Enums::IsRegistered(typeid(Outfit)))
        Enums::Register<Outfit>("DecisionStyleRating+WhichOutfit",
                                {{"LAST_OUTFIT", Outfit::LAST_OUTFIT}, {"CURRENT_OUTFIT", Outfit::CURRENT_OUTFIT}});
    Types::Register<DecisionHandler::OptionData>("DecisionHandler+OptionData");
    Types::Register<DecisionHandler>("DecisionHandler");
    Types::Register<DecisionOption>("DecisionOption");
    Types::Register<DecisionNormal, DecisionOption>("DecisionNormal");
    Types::Register<DecisionCloset, DecisionOption>("DecisionCloset");
    Types::Register<DecisionClothing, DecisionOption>("DecisionClothing");
    Types::Register<DecisionMood, DecisionOption>("DecisionMood");
    Types::Register<DecisionStyleRating, DecisionOption>("DecisionStyleRating");
    Types::Register<SubplotDecisionNodeComponent, SubplotComponents>("SubplotDecisionNodeComponent");

    // The loader is set up before the builder for the check mark's kind is added.
    TemplateAsset::RegisterLoader();
    TemplateAsset::RegisterBuilder(CheckmarkUIWidget::KIND, &CheckmarkUIWidget::Build);
    RegisterBubbleTemplate();
    RegisterDecisionTemplates();
}

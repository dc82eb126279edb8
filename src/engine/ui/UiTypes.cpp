/*
 * Fills the type registry with the UI's components, tying each class to a name and, where a second
 * type is given, to its direct base. Bases chain: HorizontalLayoutGroup leads to LinearLayoutGroup
 * and from there to LayoutGroup. A static flag makes repeat calls return at once.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/layout/SafeArea.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/text/Text.h"

namespace ui {

void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasScaler>("CanvasScaler");
    Types::Register<CanvasGroup>("CanvasGroup");
    // The registered name differs from the class name here, so a test by name has to ask for
    // "RectMask".
    Types::Register<Mask>("RectMask");
    // Each type used as a base is registered before the types that name it: Graphic before Image,
    // LayoutGroup before LinearLayoutGroup, Selectable before Button. Keep that order when adding
    // a type.
    Types::Register<Graphic>("Graphic");
    Types::Register<Image, Graphic>("Image");
    Types::Register<RawImage, Graphic>("RawImage");
    Types::Register<Text, Graphic>("Text");
    Types::Register<LayoutElement>("LayoutElement");
    Types::Register<LayoutGroup>("LayoutGroup");
    Types::Register<LinearLayoutGroup, LayoutGroup>("LinearLayoutGroup");
    Types::Register<HorizontalLayoutGroup, LinearLayoutGroup>("HorizontalLayoutGroup");
    Types::Register<VerticalLayoutGroup, LinearLayoutGroup>("VerticalLayoutGroup");
    Types::Register<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
    Types::Register<ContentSizeFitter>("ContentSizeFitter");
    Types::Register<Selectable>("Selectable");
    Types::Register<Button, Selectable>("Button");
    Types::Register<Toggle, Selectable>("Toggle");
    Types::Register<ToggleGroup>("ToggleGroup");
    Types::Register<Slider, Selectable>("Slider");
    Types::Register<InputField, Selectable>("InputField");
    Types::Register<Dropdown, Selectable>("Dropdown");
    Types::Register<ScrollRect>("ScrollRect");
    Types::Register<SafeArea>("SafeArea");
    Types::Register<StateAnimator>("StateAnimator");
}

} // namespace ui

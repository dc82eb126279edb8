#include "sceneplayer/StoryWidgetsTypes.h"

#include "engine/core/Reflect.h"
#include "sceneplayer/dialog/BubbleTemplate.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"

void RegisterStoryWidgetsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<SpeechBubble::Pointer>("SpeechBubble+Pointer");
    Types::Register<SpeechBubble>("SpeechBubble");
    Types::Register<UIWidget>("UIWidget");
    Types::Register<CheckmarkUIWidget, UIWidget>("CheckmarkUIWidget");
    Types::Register<SubplotDialogNodeComponent, SubplotComponents>("SubplotDialogNodeComponent");

    RegisterBubbleTemplate();
}

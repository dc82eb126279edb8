/*
 * Counts remainingTime down while the node runs and acts on its end by myTimeType: complete the
 * node, hold at 0, start over, or run back and forth. The same countdown is read as the node's
 * timeline through GetNormalizedRunTime, while outside play a separate preview position, myTime,
 * takes its place.
 */
#include "storygraph/components/WaitForTimeNodeComponent.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "storygraph/flow/Node.h"

void WaitForTimeNodeComponent::Awake() {
    componentName = "Wait For Time";
    remainingTime = duration;
    myTime = 0;
}

void WaitForTimeNodeComponent::BeginComponent(Flow::Graph&) { remainingTime = duration; }

void WaitForTimeNodeComponent::OnWindowOpened() {
    componentName = "Wait For Time";
    // The -1 left in delay fails this test, so the move happens once and a duration edited later
    // is kept.
    if (delay > 0) {
        duration = delay;
        delay = -1;
    }
}

float WaitForTimeNodeComponent::GetNormalizedRunTime() const {
    if (!Engine::IsPlaying()) return myTime;
    // The added 0.001 avoids a division by zero for a zero duration; with duration 2 the end reads
    // 2 / 2.001, about 0.9995.
    return (duration - remainingTime) / (duration + 0.001f);
}

void WaitForTimeNodeComponent::SetNormalizedRunTime(float time) {
    if (!Engine::IsPlaying()) myTime = time;
}

void WaitForTimeNodeComponent::EditorUpdate() {
    if (!myPreviewRun) return;
    myTime += Clock::DeltaTime();
    if (myTime > 1) {
        myTime = 0;
        myPreviewRun = false;
    }
}

void WaitForTimeNodeComponent::UpdateComponent() {
    // With myTimeDir at -1 the subtraction adds time, which is how PingPong climbs back towards
    // duration.
    remainingTime -= myTimeDir * Clock::DeltaTime();
    if (remainingTime <= 0) {
        switch (myTimeType) {
        case eTimeType::Normal:
            remainingTime = 0;
            // An index from the file that names no port completes nothing.
            if (auto node = GetNode())
                if (auto port = node->GetPort(myPortIndex, Flow::eConnectionDir::FLOW_OUT)) node->NodeComplete(port);
            break;
        case eTimeType::NoTrigger: remainingTime = 0; break;
        case eTimeType::Restart: remainingTime = duration; break;
        // The direction follows the side it is on, so a long frame beyond an end cannot flip it back.
        case eTimeType::PingPong: myTimeDir = -1; break;
        }
    } else if (remainingTime > duration && myTimeType == eTimeType::PingPong) {
        myTimeDir = 1;
    }
}

void WaitForTimeNodeComponent::Describe(Type<WaitForTimeNodeComponent>& t) {
    t.Streamed("myPortIndex", &WaitForTimeNodeComponent::myPortIndex)
        .Streamed("duration", &WaitForTimeNodeComponent::duration)
        .Streamed("myTimeType", &WaitForTimeNodeComponent::myTimeType)
        .Field("delay", &WaitForTimeNodeComponent::delay)
        .Field("remainingTime", &WaitForTimeNodeComponent::remainingTime);
}

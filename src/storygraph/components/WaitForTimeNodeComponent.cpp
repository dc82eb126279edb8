#include "storygraph/components/WaitForTimeNodeComponent.h"

#include "engine/core/Clock.h"
#include "storygraph/flow/Node.h"

void WaitForTimeNodeComponent::Awake() {
    componentName = "Wait For Time";
    remainingTime = duration;
    myTime = 0;
}

void WaitForTimeNodeComponent::BeginComponent(Flow::Graph&) { remainingTime = duration; }

void WaitForTimeNodeComponent::UpdateComponent() {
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

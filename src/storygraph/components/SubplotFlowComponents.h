#pragma once
// The story versions of the generic log, tap and timer components. The timer's only difference is that
// a newly authored one waits for nothing (NoTrigger), so a fresh decision node never moves on by time.

#include "storygraph/components/ValueNodeComponents.h"
#include "storygraph/components/WaitForClickNodeComponent.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"

class SubplotLogNodeComponent : public LogNodeComponent {};

class SubplotWaitForClickNodeComponent : public WaitForClickNodeComponent {};

class SubplotWaitForTimeNodeComponent : public WaitForTimeNodeComponent {
public:
    void OnCreate() override {
        WaitForTimeNodeComponent::OnCreate();
        myTimeType = eTimeType::NoTrigger;
    }
};

/*
 * Carries a decision node from loading to its exit. OnPreLoad has the handler build its buttons on
 * the node's canvas and drops those that lead nowhere. BeginComponent then shows them, at once or
 * after the start delay, and UpdateComponent polls the handler each frame for a completed pick. A
 * priced pick must also be paid before the node completes; one that cannot go through is released,
 * and the polling goes on.
 */
#include "sceneplayer/decisions/SubplotDecisionNodeComponent.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Widgets.h"
#include "sceneplayer/decisions/DecisionOption.h"
#include "sceneplayer/decisions/DecisionPricedOptions.h"
#include "storygraph/flow/Node.h"

void SubplotDecisionNodeComponent::Awake() {
    componentName = "Decision";
    ShowDecisions(false);
}

void SubplotDecisionNodeComponent::ShowDecisions(bool on) {
    if (myDecisionHandler) myDecisionHandler->Show(on);
}

void SubplotDecisionNodeComponent::SetDecisionProperties() {
    myCanvas = Widgets::CheckCanvas(GetObject());
    if (myDecisionHandler) myDecisionHandler->SetProperties();
}

// A handler already marked as loaded keeps its place and its options; a repeated call then only
// refreshes myCanvas.
void SubplotDecisionNodeComponent::PostCreateHandler() {
    myCanvas = Widgets::CheckCanvas(GetObject());
    if (!myDecisionHandler || myDecisionHandler->bLoaded) return;
    Object& handler = myDecisionHandler->GetObject();
    auto rect = handler.GetComponent<ui::RectTransform>();
    if (!rect) rect = handler.AddComponent<ui::RectTransform>();
    // Parented first, because the anchors and insets set below are relative to the parent.
    handler.SetParent(myCanvas->ObjectRef(), false);
    handler.SetLayerRecursively(myCanvas->GetObject().Layer());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetInsets(0, 0, 0, 0);
    rect->SetAnchoredPosition({0, 0});
    myDecisionHandler->OnCreate();
    DropOptionsWithoutPort();
}

void SubplotDecisionNodeComponent::DropOptionsWithoutPort() {
    auto node = GetNode();
    if (!node) return;
    // The buttons are built first, so that every other option keeps the text of its own record.
    std::vector<Ref<DecisionOption>> kept;
    for (auto& option : myDecisionHandler->myOptions) {
        // Empty references are not kept either, so the list holds only live options afterwards.
        if (!option) continue;
        if (node->GetPort(option->PortName(), Flow::eConnectionDir::FLOW_OUT)) {
            kept.push_back(option);
            continue;
        }
        Log::Error("SubplotDecisionNodeComponent", "OnPreLoad",
                   "the node {} has no out port '{}' for its {} option: the option is left out",
                   node->GetObject().Name(), option->PortName(), Decisions::TypeName(option->myDecisionType));
        Object::Destroy(option->ObjectRef(), DestroyMode::Immediate);
    }
    myDecisionHandler->myOptions = std::move(kept);
}

void SubplotDecisionNodeComponent::AddOption(Decisions::DecisionType kind) {
    auto node = GetNode();
    if (!node) return;
    // The new port is numbered one past the count: with three options it becomes "option4".
    // Without a handler the node's out ports are counted instead.
    int count = myDecisionHandler ? myDecisionHandler->GetOptionCount() : int(node->OutPorts.size());
    auto port = node->CreatePort("option" + std::to_string(count + 1), Flow::eConnectionDir::FLOW_OUT, 0);
    if (myDecisionHandler) myDecisionHandler->AddOption(node, port->label, kind);
}

void SubplotDecisionNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    componentName = "Decision";
    myCanvas = GetObject().GetComponentInChildren<ui::Canvas>(true);
    AddOption(Decisions::DecisionType::NORMAL);
    if (auto node = GetNode()) node->color = DecisionColor;
}

void SubplotDecisionNodeComponent::RemoveOption(int index) {
    if (myDecisionHandler) myDecisionHandler->RemoveOption(index);
}

// Builds the buttons ahead of the run and hides them again until BeginComponent or the end of the
// start delay.
void SubplotDecisionNodeComponent::OnPreLoad() {
    componentName = "Decision";
    PostCreateHandler();
    ShowDecisions(false);
    if (auto node = GetNode()) node->color = DecisionColor;
}

void SubplotDecisionNodeComponent::BeginComponent(Flow::Graph&) {
    SetDecisionProperties();
    if (myStartDelay <= 0) ShowDecisions(true);
    if (myDecisionHandler) myDecisionHandler->ReInitialize();
}

void SubplotDecisionNodeComponent::UpdateComponent() {
    // The field is itself the timer. Once it reaches 0 this branch is not entered again, so the
    // options are shown once.
    if (myStartDelay > 0) {
        myStartDelay -= Clock::DeltaTime();
        if (myStartDelay <= 0) ShowDecisions(true);
    }
    if (!myDecisionHandler) return;
    auto option = myDecisionHandler->GetOptionIfComplete();
    if (!option) return;
    auto port = PortOf(*option);
    if (!port) return;
    auto* priced = dynamic_cast<DecisionPricedOption*>(option.Get());
    if (priced) {
        // Paid only now that the node can move on; the wallet may answer in a later frame.
        if (!myPayment) myPayment = std::make_shared<Task<bool>>(priced->Pay());
        if (!myPayment->IsDone()) return;
        bool paid = false;
        // A payment that throws counts as not paid, so the player gets the pick back.
        try {
            paid = myPayment->Result();
        } catch (const std::exception& e) {
            Log::Error("SubplotDecisionNodeComponent", "UpdateComponent", "the payment failed: {}", e.what());
        }
        // Cleared on both outcomes, so that the next priced pick starts a payment of its own.
        myPayment.reset();
        if (!paid) {
            ReleasePick(*option);
            priced->ShowMissing();
            return;
        }
    }
    if (auto node = GetNode()) node->NodeComplete(port);
}

// Runs again on every frame that a payment is pending. Without a node it returns none and leaves
// the pick alone; only a missing port releases it.
Ref<Port> SubplotDecisionNodeComponent::PortOf(DecisionOption& option) {
    auto node = GetNode();
    if (!node) return {};
    Ref<Port> port = node->GetPort(option.PortName(), Flow::eConnectionDir::FLOW_OUT);
    if (!port) {
        Log::Error("SubplotDecisionNodeComponent", "UpdateComponent", "the node {} has no out port '{}'",
                   node->GetObject().Name(), option.PortName());
        ReleasePick(option);
    }
    return port;
}

// The handler is used untested here: the calls come from UpdateComponent, directly or through
// PortOf, after it has checked the handler.
void SubplotDecisionNodeComponent::ReleasePick(DecisionOption& option) {
    option.ReInitialize();
    myDecisionHandler->ReleasePick();
}

void SubplotDecisionNodeComponent::FinishStartComponent(Port&) { ShowDecisions(false); }

// The frame that uses up the delay still answers false. With 0.02 s left and frames of 0.016 s the
// answers are false, false, true.
bool SubplotDecisionNodeComponent::FinishCheckComponent() {
    if (myEndDelay > 0) {
        myEndDelay -= Clock::DeltaTime();
        return false;
    }
    return true;
}

// Skipping only cuts the start delay short; the player still has to pick. Zero also keeps
// UpdateComponent from counting on.
void SubplotDecisionNodeComponent::Skip() {
    if (myStartDelay > 0) {
        myStartDelay = 0;
        ShowDecisions(true);
    }
}

void SubplotDecisionNodeComponent::Describe(Type<SubplotDecisionNodeComponent>& t) {
    t.Streamed("myDecisionHandler", &SubplotDecisionNodeComponent::myDecisionHandler, Deep)
        .Field("myCanvas", &SubplotDecisionNodeComponent::myCanvas)
        .Field("myStartDelay", &SubplotDecisionNodeComponent::myStartDelay)
        .Field("myEndDelay", &SubplotDecisionNodeComponent::myEndDelay);
}

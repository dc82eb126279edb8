#include "sceneplayer/decisions/SubplotDecisionNodeComponent.h"

#include "engine/core/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/Widgets.h"
#include "sceneplayer/decisions/DecisionOption.h"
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

void SubplotDecisionNodeComponent::PostCreateHandler() {
    myCanvas = Widgets::CheckCanvas(GetObject());
    if (!myDecisionHandler || myDecisionHandler->bLoaded) return;
    Object& handler = myDecisionHandler->GetObject();
    auto rect = handler.GetComponent<ui::RectTransform>();
    if (!rect) rect = handler.AddComponent<ui::RectTransform>();
    handler.SetParent(myCanvas->ObjectRef(), false);
    handler.SetLayerRecursively(myCanvas->GetObject().Layer());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetInsets(0, 0, 0, 0);
    rect->SetAnchoredPosition({0, 0});
    myDecisionHandler->OnCreate();
}

void SubplotDecisionNodeComponent::AddOption(Decisions::DecisionType kind) {
    auto node = GetNode();
    if (!node) return;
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
    if (myStartDelay > 0) {
        myStartDelay -= Clock::DeltaTime();
        if (myStartDelay <= 0) ShowDecisions(true);
    }
    if (!myDecisionHandler) return;
    auto option = myDecisionHandler->GetOptionIfComplete();
    if (!option) return;
    auto node = GetNode();
    if (!node) return;
    node->NodeComplete(option->PortName());
    // A port the node does not have leaves it running, and the player may pick another option.
    if (!node->GetCompletionPort()) {
        option->ReInitialize();
        myDecisionHandler->ReleasePick();
    }
}

void SubplotDecisionNodeComponent::FinishStartComponent(Port&) { ShowDecisions(false); }

bool SubplotDecisionNodeComponent::FinishCheckComponent() {
    if (myEndDelay > 0) {
        myEndDelay -= Clock::DeltaTime();
        return false;
    }
    return true;
}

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

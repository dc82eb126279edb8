#pragma once
// Turns a decision node into a choice: while the node runs it shows the node's option buttons, waits
// until the player has picked one and its confirmation pulse has played, then completes the node
// through the out port of the picked option.

#include "engine/core/Task.h"
#include "sceneplayer/decisions/DecisionHandler.h"
#include "storygraph/components/SubplotComponents.h"

#include <memory>

namespace ui {
class Canvas;
}

class SubplotDecisionNodeComponent : public SubplotComponents {
public:
    static constexpr Color DecisionColor{0.976f, 0.254f, 0.266f, 1};

    Ref<DecisionHandler> myDecisionHandler;
    Ref<ui::Canvas> myCanvas;
    float myStartDelay = 0;
    float myEndDelay = 0;

    void Awake() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void FinishStartComponent(Port& port) override;
    bool FinishCheckComponent() override;
    void Skip() override;
    void OnPreLoad() override;
    bool CanCopy() const override { return false; }

    void ShowDecisions(bool on);
    void SetDecisionProperties();
    /// Puts the handler on the node's canvas, stretched over it, and builds its buttons once.
    void PostCreateHandler();
    /// A new out port "option<n>" and, with a handler, an option of that kind on it.
    void AddOption(Decisions::DecisionType kind);
    /// An author's new decision starts with one plain option, on port "option1".
    void OnCreate() override;
    // Authoring commands that change nothing: options stay, closet nodes are made as nodes of their
    // own, and a decision's handler comes from its story file.
    void RemoveOption(int index);
    void AddClosetNode() {}
    void RemoveClosetNode() {}
    void CreateDecisionHandler() {}

    static void Describe(Type<SubplotDecisionNodeComponent>& t);

private:
    /// Leaves out, with an error, every option whose port the node lacks: picking it could never
    /// move the story on.
    void DropOptionsWithoutPort();
    /// The picked option's port, or none (then the pick is released).
    Ref<Port> PortOf(DecisionOption& option);
    /// The pick could not move the node on: the player may pick again.
    void ReleasePick(DecisionOption& option);

    /// The payment for a priced pick, started when its pulse has ended; none otherwise.
    std::shared_ptr<Task<bool>> myPayment;
};

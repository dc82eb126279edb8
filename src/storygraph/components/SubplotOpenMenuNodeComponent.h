#pragma once
// Opens a screen of the game over the story when its node begins: in practice the chapter-end or
// story-end screen, which takes the story on from there. It never completes its node.

#include "storygraph/components/SubplotComponents.h"
#include "storygraph/flow/Node.h"

#include <string>
#include <vector>

class SubplotOpenMenuNodeComponent : public SubplotComponents {
public:
    /// A registered screen name.
    std::string myMenu;
    /// The names the authoring drop-down offers.
    std::vector<std::string> myMenus{"ChapterEndMenu", "StoryEndMenu"};
    int myMenuIndex = 0;

    void Awake() override { componentName = "Open Menu"; }
    /// An unknown name is logged by the menu manager and opens nothing.
    void BeginComponent(Flow::Graph& graph) override;

    static void Describe(Type<SubplotOpenMenuNodeComponent>& t) {
        t.Streamed("myMenu", &SubplotOpenMenuNodeComponent::myMenu);
    }
};

/*
 * Fills the reflection registries for the story graph layer, giving its classes and enums the text
 * names by which data refers to them. One function does the work: it enters enums with the names
 * of their values, and classes with the base they extend. The entries are ordered so that a base
 * comes before the types that name it, and an enum before the class that uses it. The one
 * component body defined here, the sample's, only logs its text.
 */
#include "storygraph/StoryGraphTypes.h"

#include "engine/core/Log.h"
#include "storygraph/StageManager.h"
#include "storygraph/components/SampleGraph.h"
#include "storygraph/components/SceneComponents.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/components/SubplotFlowComponents.h"
#include "storygraph/components/SubplotOpenMenuNodeComponent.h"
#include "storygraph/components/TriggerNodeComponent.h"
#include "storygraph/components/ValueNodeComponents.h"
#include "storygraph/components/WaitForClickNodeComponent.h"
#include "storygraph/components/WaitForEventNodeComponent.h"
#include "storygraph/components/WaitForGraphNodeComponent.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotNodes.h"

// Writes the text once per begin and completes no port, so this component by itself does not move
// its graph on. SampleNodeComponent inherits it unchanged.
void SampleBaseNodeComponent::BeginComponent(Flow::Graph&) { Log::Write(LogLevel::Log, text); }

// The strings are the contract with the data, not the C++ names. A class can be renamed as long as
// its string stays, while a changed string cuts off data that still uses the old one. A new node
// or component needs its own line here, with its direct base as the second template argument and
// placed below that base.
void RegisterStoryGraphTypes() {
    using Flow::eConnectionDir;
    Enums::Register<eConnectionDir>("Flow.eConnectionDir",
                                    {{"FLOW_IN", eConnectionDir::FLOW_IN}, {"FLOW_OUT", eConnectionDir::FLOW_OUT}});
    using Run = Flow::Graph::RunState;
    // The plus sign marks a type nested in another and the dot a namespace, so RunState inside
    // Flow::Graph is entered as Flow.Graph+RunState.
    Enums::Register<Run>(
        "Flow.Graph+RunState",
        {{"BEGIN", Run::BEGIN}, {"RUNNING", Run::RUNNING}, {"FINISHING", Run::FINISHING}, {"COMPLETE", Run::COMPLETE}});
    using Time = WaitForTimeNodeComponent::eTimeType;
    Enums::Register<Time>("WaitForTimeNodeComponent+eTimeType", {{"Normal", Time::Normal},
                                                                 {"NoTrigger", Time::NoTrigger},
                                                                 {"Restart", Time::Restart},
                                                                 {"PingPong", Time::PingPong}});

    Types::Register<Port>("Port");
    Types::Register<Link>("Link");
    Types::Register<Flow::Node>("Flow.Node");
    Types::Register<Flow::Graph>("Flow.Graph");
    Types::Register<Flow::NodeComponent>("Flow.NodeComponent");
    // Unlike Node and Graph, this name carries no Flow prefix although the C++ class lies in that
    // namespace, and Comment below is the same. The string cannot be worked out from the C++ name,
    // so keep it exactly as it stands.
    Types::Register<Flow::DefaultComponents, Flow::NodeComponent>("DefaultComponents");
    Types::Register<Flow::Comment>("Comment");
    Types::Register<StageManager>("StageManager");

    // These general components must stay above the subplot block, because several subplot
    // components name one of them as their base.
    Types::Register<WaitForTimeNodeComponent, Flow::DefaultComponents>("WaitForTimeNodeComponent");
    Types::Register<WaitForClickNodeComponent, Flow::DefaultComponents>("WaitForClickNodeComponent");
    Types::Register<WaitForEventNodeComponent, Flow::DefaultComponents>("WaitForEventNodeComponent");
    Types::Register<WaitForGraphNodeComponent, Flow::DefaultComponents>("WaitForGraphNodeComponent");
    Types::Register<TriggerNodeComponent, Flow::DefaultComponents>("TriggerNodeComponent");
    Types::Register<CompareValueNodeComponent, Flow::DefaultComponents>("CompareValueNodeComponent");
    Types::Register<StoreValueNodeComponent, Flow::DefaultComponents>("StoreValueNodeComponent");
    Types::Register<LogNodeComponent, Flow::DefaultComponents>("LogNodeComponent");
    Types::Register<LoadSceneNodeComponent, Flow::DefaultComponents>("LoadSceneNodeComponent");

    using Prop = MaterialPropertyNodeComponent::PropType;
    // Entered just ahead of MaterialPropertyNodeComponent, whose property list holds values of
    // this enum.
    Enums::Register<Prop>("MaterialPropertyNodeComponent+PropType", {{"FLOAT", Prop::FLOAT}, {"COLOR", Prop::COLOR}});
    Types::Register<SceneObjectNodeComponent, Flow::DefaultComponents>("SceneObjectNodeComponent");
    Types::Register<SpawnObjectNodeComponent, Flow::DefaultComponents>("SpawnObjectNodeComponent");
    Types::Register<MaterialPropertyNodeComponent, Flow::DefaultComponents>("MaterialPropertyNodeComponent");
    Types::Register<AudioNodeComponent, Flow::DefaultComponents>("AudioNodeComponent");
    Types::Register<AnimationNodeComponent, Flow::DefaultComponents>("AnimationNodeComponent");
    Types::Register<SpriteNodeComponent, Flow::DefaultComponents>("SpriteNodeComponent");

    Types::Register<SubplotComponents, Flow::NodeComponent>("SubplotComponents");
    // The subplot forms of store, compare, log, click and time extend the general component
    // instead of SubplotComponents. By the bases entered here, a search for SubplotComponents
    // therefore does not cover them.
    Types::Register<SubplotStoreValueNodeComponent, StoreValueNodeComponent>("SubplotStoreValueNodeComponent");
    Types::Register<SubplotCompareValueNodeComponent, CompareValueNodeComponent>("SubplotCompareValueNodeComponent");
    using Cmp = SubplotCompareNumberNodeComponent::eOperator;
    Enums::Register<Cmp>(
        "SubplotCompareNumberNodeComponent+eOperator",
        {{"EQUAL", Cmp::EQUAL}, {"GREATER", Cmp::GREATER}, {"LESS", Cmp::LESS}, {"NOT_EQUAL", Cmp::NOT_EQUAL}});
    Types::Register<SubplotCompareNumberNodeComponent, SubplotComponents>("SubplotCompareNumberNodeComponent");
    using Op = SubplotNumberOperatorNodeComponent::eOperator;
    // The number comparison above also calls its enum eOperator; the owner's name before the plus
    // sign keeps the two entries apart.
    Enums::Register<Op>("SubplotNumberOperatorNodeComponent+eOperator", {{"SET", Op::SET},
                                                                         {"ADD", Op::ADD},
                                                                         {"SUBTRACT", Op::SUBTRACT},
                                                                         {"MULTIPLY", Op::MULTIPLY},
                                                                         {"DIVIDE", Op::DIVIDE}});
    Types::Register<SubplotNumberOperatorNodeComponent, SubplotComponents>("SubplotNumberOperatorNodeComponent");
    Types::Register<SubplotAllTrueNodeComponent, SubplotComponents>("SubplotAllTrueNodeComponent");
    Types::Register<SubplotLogNodeComponent, LogNodeComponent>("SubplotLogNodeComponent");
    Types::Register<SubplotWaitForClickNodeComponent, WaitForClickNodeComponent>("SubplotWaitForClickNodeComponent");
    Types::Register<SubplotWaitForTimeNodeComponent, WaitForTimeNodeComponent>("SubplotWaitForTimeNodeComponent");

    Types::Register<SubplotOpenMenuNodeComponent, SubplotComponents>("SubplotOpenMenuNodeComponent");

    Types::Register<SubplotGraph, Flow::Graph>("SubplotGraph");
    Types::Register<SubplotNode, Flow::Node>("SubplotNode");
    // The concrete subplot nodes all hang directly from SubplotNode, so none of them inherits from
    // another.
    Types::Register<SubplotShotNode, SubplotNode>("SubplotShotNode");
    Types::Register<SubplotDecisionNode, SubplotNode>("SubplotDecisionNode");
    Types::Register<SubplotEmptyNode, SubplotNode>("SubplotEmptyNode");
    Types::Register<SubplotEndSceneNode, SubplotNode>("SubplotEndSceneNode");
    Types::Register<SubplotClosetNode, SubplotNode>("SubplotClosetNode");
    Types::Register<SubplotStyleNode, SubplotNode>("SubplotStyleNode");
    Types::Register<SubplotIbsNode, SubplotNode>("SubplotIbsNode");
    Types::Register<SubplotIlsNode, SubplotNode>("SubplotIlsNode");

    // The sample types are entered like the rest, so data that names SampleGraph resolves too.
    Types::Register<SampleGraph, Flow::Graph>("SampleGraph");
    Types::Register<SampleBaseNode, Flow::Node>("SampleBaseNode");
    Types::Register<SampleNode, SampleBaseNode>("SampleNode");
    Types::Register<SampleBaseNodeComponent, Flow::NodeComponent>("SampleBaseNodeComponent");
    Types::Register<SampleNodeComponent, SampleBaseNodeComponent>("SampleNodeComponent");
}

#pragma once
// Story variables: named texts that a book keeps in the preference store, one set per book, under
// <series><book>_key_<name>. Five story components write and branch on them when their node begins.

#include "storygraph/components/SubplotComponents.h"
#include "storygraph/components/ValueNodeComponents.h"

#include <optional>
#include <string>
#include <vector>

class StoryVariables {
public:
    static std::string Key(const std::string& name);
    /// The variable's text; "" when absent.
    static std::string Get(const std::string& name);
    /// Writes and saves at once.
    static void Set(const std::string& name, const std::string& value);
    /// Seven significant digits, no trailing zeros: 2, 2.5, 0.3333333.
    static std::string FormatNumber(float value);
    /// The whole text as a float; "" reads as 0; none when it does not parse.
    static std::optional<float> ParseNumber(const std::string& text);
};

class SubplotStoreValueNodeComponent : public StoreValueNodeComponent {
public:
    /// The colour a node that writes a variable has in the authoring view.
    static constexpr Color StoreColor{0.972f, 0.588f, 0.117f, 1};

    void BeginComponent(Flow::Graph& graph) override;
    void OnCreate() override;
    void OnPreLoad() override;

private:
    void ColourNode();
};

class SubplotCompareValueNodeComponent : public CompareValueNodeComponent {
public:
    /// Completes on out port myPortIndex when the variable equals myValue exactly.
    void BeginComponent(Flow::Graph& graph) override;
};

class SubplotCompareNumberNodeComponent : public SubplotComponents {
public:
    enum class eOperator { EQUAL = 0, GREATER = 1, LESS = 2, NOT_EQUAL = 3 };
    std::string myKey;
    float myValue = 0;
    eOperator myOperator = eOperator::EQUAL;
    int myPortIndex = 0;

    void Awake() override { componentName = "Compare Number"; }
    /// An author's new compare branches through the node's last out port.
    void OnCreate() override;
    void BeginComponent(Flow::Graph& graph) override;
    static void Describe(Type<SubplotCompareNumberNodeComponent>& t);
};

class SubplotNumberOperatorNodeComponent : public SubplotComponents {
public:
    enum class eOperator { SET = 0, ADD = 1, SUBTRACT = 2, MULTIPLY = 3, DIVIDE = 4 };
    std::string myKey;
    std::string myValue;
    eOperator myOperator = eOperator::ADD;
    float myFactor = 1;

    void Awake() override { componentName = "Number Operator"; }
    void BeginComponent(Flow::Graph& graph) override;
    static void Describe(Type<SubplotNumberOperatorNodeComponent>& t);
};

class SubplotAllTrueNodeComponent : public SubplotComponents {
public:
    std::vector<std::string> myKeys;
    std::vector<std::string> myValues;

    void Awake() override { componentName = "All True"; }
    /// An author's new component gives the node its out ports "true" and "false" and one empty
    /// condition to fill in.
    void OnCreate() override;
    /// The last all-true component of a node takes the node's "true" and "false" ports with it.
    void OnDelete() override;
    /// A key without a value at its position makes the result false.
    void BeginComponent(Flow::Graph& graph) override;
    static void Describe(Type<SubplotAllTrueNodeComponent>& t);
};

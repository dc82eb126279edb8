#pragma once
// The in-scene choice widget of a decision node: one option button per stored option record, laid out
// in a column sized to the screen. It drops the options whose story-variable condition fails, records
// the choice in analytics and tells the decision component which option was picked once its
// confirmation pulse has played.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "storygraph/flow/Node.h"

#include <string>
#include <vector>

class DecisionOption;

namespace Decisions {
enum class DecisionType { NORMAL = 0, CLOTHING = 1, CLOSET = 2, MOOD = 3, STYLERATING = 4 };
/// "NORMAL", "CLOTHING"...; the number for a value outside the list.
std::string TypeName(DecisionType type);
} // namespace Decisions

class DecisionHandler : public Component {
public:
    static constexpr float WIDTH = 700;
    static constexpr float SPACING = 35;
    static constexpr float RATIO_FACTOR = 0.7f;
    static constexpr int HEIGHT_MIN = 80;
    static constexpr int HEIGHT_MAX = 100;

    enum class LayoutType { VERTICAL = 0, HORIZONTAL = 1 };

    /// One stored option, as the story graph file holds it.
    struct OptionData {
        Decisions::DecisionType type = Decisions::DecisionType::NORMAL;
        std::string portName;
        std::string value1, value2, value3, value4, value5;
        std::string key;
        std::string keyValue;
        std::string storedKey;
        std::string storedValue;
        std::string extra1;
        static void Describe(Type<OptionData>& t);
    };

    std::vector<OptionData> myOptionData;
    std::vector<Ref<DecisionOption>> myOptions;
    int myWidth = 440, myHeight = 100;
    LayoutType orientation = LayoutType::VERTICAL;
    Ref<DecisionOption> myCurrentOption;
    bool bLoaded = false;

    DecisionHandler() = default;
    /// The running copy carries the records, the buttons, the layout kind and the current option; it
    /// is sized and marked built again.
    DecisionHandler(const DecisionHandler& other);

    /// Builds one button per record and marks the handler built.
    void OnCreate();
    /// Appends a record of that kind and port, with its button.
    Ref<DecisionOption> AddOption(const Ref<Flow::Node>& node, const std::string& portName,
                                  Decisions::DecisionType kind);
    /// Options are not removed one by one: this keeps them all.
    void RemoveOption(int index) {}
    /// Shows or hides the widget; showing drops the options whose condition fails, for good.
    void Show(bool on);
    void SetProperties();
    void SetBackgroundScale(float width, float height);
    Vec2 PositionForIndex(int index, float spacing) const;
    /// Every option may be picked afresh.
    void ReInitialize();

    virtual void OptionSelected(const Ref<DecisionOption>& option);
    virtual void SelectCurrent();
    virtual void SetText(int index, const std::string& text);
    virtual void SetText(const Ref<DecisionOption>& option, const std::string& text);

    /// The picked option once its pulse has ended; none before.
    Ref<DecisionOption> GetOptionIfComplete() const;
    /// After the picked option ended on a port the node does not have: the player may pick again.
    void ReleasePick();

    Ref<Flow::Node> GetNode() const;
    std::string GetNodeId() const;
    Ref<DecisionOption> GetOption(int index) const;
    const std::vector<Ref<DecisionOption>>& GetOptions() const { return myOptions; }
    int GetOptionCount() const { return int(myOptions.size()); }
    void SubmitDecisionAnalytics(const std::string& text, const std::string& kindName);

    /// The option class of a kind (any other value builds a normal one).
    static Ref<DecisionOption> MakeOption(Decisions::DecisionType type, Object& object);

    static void Describe(Type<DecisionHandler>& t);

private:
    Ref<DecisionOption> CreateOption(const OptionData& record);

    /// Set by an accepted pick; taps are ignored until the node begins again.
    bool myPickTaken = false;
};

#pragma once
// Puts catalogue props into a character's hands when its node begins, or empties a hand; a prop stays
// until another of these changes that hand. The left hand's copy is mirrored.

#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"

#include <string>

class SubplotPropNodeComponent : public SubplotComponents {
public:
    enum class eHand { Left, Right };
    static constexpr const char* LEFT_HAND = "ORG-Hand.L";
    static constexpr const char* RIGHT_HAND = "ORG-Hand.R";

    std::string myHumanId;
    std::string myLeftHandPropId;
    std::string myRightHandPropId;

    static void Describe(Type<SubplotPropNodeComponent>& type);
    void Awake() override { componentName = "Prop"; }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;

    /// Empties the hand, then attaches a copy of the prop once it has loaded; nobody waits for it.
    static Task<> DoProp(std::string humanId, eHand hand, std::string propAddress);
    /// Destroys the first prop below the hand joint.
    static void UnDoProp(const std::string& humanId, eHand hand);
    void SetHuman(const std::string& id) { myHumanId = id; }
};

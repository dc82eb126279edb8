#pragma once
// The story components that change how a character looks: a make-up look, an outfit of up to six
// pieces, and the whole appearance of another character. Each starts its change when its node
// begins and holds the node until the change is done.

#include "engine/core/Task.h"
#include "storygraph/components/StoryVariables.h"

#include <memory>
#include <string>

class OutfitArchive;

/// The make-up and outfit components' common part: the outfit "local" that they build once.
class SubplotOutfitBase : public SubplotComponents {
public:
    static constexpr const char* OUTFIT_ID = "local";

    /// Takes the outfit "local" off the character and puts its own clothes back on.
    static void RestoreOutfit(const std::string& humanId);
    const std::shared_ptr<OutfitArchive>& Outfit() const { return myOutfit; }

protected:
    /// The no-change outfit with `address` in a slot only where the field names something, so an
    /// empty field keeps what the character wears.
    static void Write(OutfitArchive& outfit, void (OutfitArchive::*set)(std::string), const std::string& address);

    std::shared_ptr<OutfitArchive> myOutfit;
};

class SubplotMakeupNodeComponent : public SubplotOutfitBase {
public:
    std::string myHumanId;
    std::string myEyelashesId, myEyelashColorId;
    std::string myBlushId, myBlushColor;
    float myBlushStrength = 0.5f;
    std::string myEyeshadowId, myEyeshadowColor;
    float myEyeshadowStrength = 0.5f;
    std::string myEyelinerId, myEyelinerColor;
    float myEyelinerStrength = 0.5f;
    std::string myLipstickId, myLipstickColor;
    float myLipstickStrength = 0.5f;

    static void Describe(Type<SubplotMakeupNodeComponent>& type);
    void Awake() override { componentName = "Makeup"; }
    void BeginComponent(Flow::Graph& graph) override;
    bool FinishCheckComponent() override { return mybMakeupApplied; }
    static Task<> SetOutfit(Ref<SubplotMakeupNodeComponent> self, std::string humanId);

private:
    bool mybMakeupApplied = false;
};

class SubplotOutfitNodeComponent : public SubplotOutfitBase {
public:
    std::string myHumanId;
    std::string myTopId, myOnePieceId, myBottomId, myShoesId, myGlassesId, myHatId;

    static void Describe(Type<SubplotOutfitNodeComponent>& type);
    void Awake() override { componentName = "Outfit"; }
    void BeginComponent(Flow::Graph& graph) override;
    bool FinishCheckComponent() override { return mybOutfitApplied; }
    static Task<> SetOutfit(Ref<SubplotOutfitNodeComponent> self, std::string humanId);

private:
    bool mybOutfitApplied = false;
};

class SubplotCopyLookNodeComponent : public SubplotComponents {
public:
    std::string mySrcHumanId;
    std::string myDstHumanId;

    static void Describe(Type<SubplotCopyLookNodeComponent>& type);
    void Awake() override { componentName = "Copy Look"; }
    void BeginComponent(Flow::Graph& graph) override;
    bool FinishCheckComponent() override { return mybCopyComplete; }
    static Task<> CopyLook(Ref<SubplotCopyLookNodeComponent> self);

private:
    bool mybCopyComplete = false;
};

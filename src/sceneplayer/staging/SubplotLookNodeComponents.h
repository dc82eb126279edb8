#pragma once
// The story components that change how a character looks: a make-up look, an outfit of up to six
// pieces, and the whole appearance of another character. Each starts its change when its node
// begins and holds the node until the change is done.

#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"

#include <functional>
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
    /// Removed from its graph: the character gets its own clothes back.
    void OnDelete() override;

protected:
    /// A clothing slot from its field, only where the field names something: an empty field keeps the
    /// no-change address. An empty address would travel with the outfit into the book's record of the
    /// player's last outfit when the scene hands over, and the next scene would dress the player in
    /// it: a dress line that names only some pieces would strip the player of the others.
    static void Write(OutfitArchive& outfit, void (OutfitArchive::*set)(std::string), const std::string& address);
    /// The outfit from the fields, made on first use and kept.
    virtual void BuildOutfit() = 0;
    virtual const std::string& HumanId() const = 0;
    /// Authors' preview: writes slots into the outfit and puts it on the character, not awaited.
    void Preview(const std::string& humanId, const std::function<void(OutfitArchive&)>& write);
    /// The same for one slot.
    void PreviewSlot(const std::string& humanId, void (OutfitArchive::*set)(std::string), const std::string& address);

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

    // Authors' previews on a character; none of them runs in a played story.
    void SetEyelashes(const std::string& humanId, const std::string& eyelashes, const std::string& color);
    void SetBlush(const std::string& humanId, const std::string& blush, const std::string& color, float strength);
    void SetEyeshadow(const std::string& humanId, const std::string& eyeshadow, const std::string& color,
                      float strength);
    void SetEyeliner(const std::string& humanId, const std::string& eyeliner, const std::string& color, float strength);
    void SetLipstick(const std::string& humanId, const std::string& lipstick, const std::string& color, float strength);

private:
    using TextSlot = void (OutfitArchive::*)(std::string);
    using StrengthSlot = void (OutfitArchive::*)(std::optional<float>);
    /// One make-up layer's preview: its address and colour, and its strength where it has one.
    void PreviewLayer(const std::string& humanId, TextSlot layer, const std::string& address, TextSlot colorSlot,
                      const std::string& color, StrengthSlot strengthSlot = nullptr, float strength = 0);
    void BuildOutfit() override;
    const std::string& HumanId() const override { return myHumanId; }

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

    // Authors' previews on a character. A real top or bottom takes the one piece off.
    void SetTop(const std::string& humanId, const std::string& address);
    void SetOnePiece(const std::string& humanId, const std::string& address);
    void SetBottom(const std::string& humanId, const std::string& address);
    void SetShoes(const std::string& humanId, const std::string& address);
    void SetGlasses(const std::string& humanId, const std::string& address);
    void SetHat(const std::string& humanId, const std::string& address);

private:
    void BuildOutfit() override;
    const std::string& HumanId() const override { return myHumanId; }
    /// A top or bottom that is a real piece leaves no one piece under it.
    void DropOnePiece(const std::string& slot, const char* noChange);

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

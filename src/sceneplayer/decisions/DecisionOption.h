#pragma once
// One option button of a decision: its label, its background, the out port it stands for, its
// story-variable condition, and the pulse that confirms a pick. The kinds add a look and, for the
// priced ones, a cost (DecisionPricedOptions.h).

#include "foundation/archives/EPronoun.h"
#include "foundation/localization/KeyMappingPackage.h"
#include "sceneplayer/Subtext.h"
#include "sceneplayer/decisions/DecisionHandler.h"

#include <array>
#include <memory>
#include <string>

namespace ui {
class Image;
class Text;
} // namespace ui

class DecisionOption : public Component, public SubtextObject {
public:
    static constexpr float CONFIRM_SPEED = 2;
    static constexpr float DIPLAY_TIME = 1.2f;
    static constexpr const char* NORMAL_TEMPLATE = "DecisionNodeComponent/DecisionNormalButton";
    static constexpr const char* LABEL = "ButtonTextField";

    enum class eStatus { NONE = 0, CONFIRMED = 1 };
    /// The ten values of an option record, for the authoring tool.
    using OptionStruct = std::array<std::string, 10>;
    using TextMap = std::shared_ptr<KeyMappingPackage::Dict>;

    Ref<ui::Text> myText;
    Ref<ui::Image> myBackgroundImage;
    Ref<Object> myButtonRoot;
    std::string myPort;
    Decisions::DecisionType myDecisionType = Decisions::DecisionType::NORMAL;
    std::string myKey, myValue;
    std::string myStoredKey, myStoredValue;
    EPronoun myCurrentPronoun = EPronoun::Male;

    DecisionOption() = default;
    /// The running copy starts without its text map, pulse, status and flags.
    DecisionOption(const DecisionOption& other);

    // ---- scene text ----
    void SetSubtext(std::shared_ptr<Entry> entry) override;
    /// The decision node's id, "_" and this option's object name (Node7_Option2).
    std::string SubtextID() const override;

    // ---- the kind's hooks ----
    virtual std::string AssetPath() const { return NORMAL_TEMPLATE; }
    virtual void OnCreate(const DecisionHandler::OptionData& record);
    virtual void LoadAssets();
    /// Answers whether the pick was accepted; a refused pick leaves the option as it was.
    virtual bool ConfirmOption();
    /// Every frame while active: the confirmation pulse.
    virtual void FrameHook();
    virtual OptionStruct GetDataValues() const;
    /// The story editor's selection of the option's node; a plain option shows nothing for it.
    virtual void OnSelected() {}
    virtual void OnDeselected() {}

    void SetText(const std::string& text);
    std::string GetText() const;
    const std::string& PortName() const { return myPort; }
    void SetBackgroundScale(float width, float height, Vec2 position);
    /// The button's click: hands the pick to the handler.
    void OptionSelected();
    void ReInitialize() { bComplete = false; }
    bool IsComplete() const { return bComplete; }
    bool IsLoaded() const { return bLoaded; }
    eStatus Status() const { return mySelectionStatus; }
    void SetDecisionType(Decisions::DecisionType type) { myDecisionType = type; }
    Ref<DecisionHandler> GetHandler() const;
    Ref<Flow::Node> GetNode() const;

    void Awake() override;
    void Update() override;

    static void Describe(Type<DecisionOption>& t);

protected:
    /// Rebuilds the layout of the option's rectangles on the next frame (the price text has changed).
    void RebuildLayoutNextFrame();

    TextMap mySubtext;
    float myMag = 1;
    float myDelta = 0;
    eStatus mySelectionStatus = eStatus::NONE;
    bool bComplete = false;
    bool bLoaded = false;
};

class DecisionNormal : public DecisionOption {};

/// A plain choice in the closet's look, where the story sends the player to the closet.
class DecisionCloset : public DecisionOption {
public:
    static constexpr const char* TEMPLATE = "DecisionNodeComponent/DecisionClosetButton";
    std::string AssetPath() const override { return TEMPLATE; }
};

#pragma once
// The story components that judge and change what the player wears against a style: a rating that
// leaves its node by "style_success" or "style_fail" (a success pops a star over the scene and chimes),
// and the closet opened over the story, left by "continue" when an outfit was used and by "cancel"
// when the player went back.

#include "character/items/ItemProp.h"
#include "storygraph/components/SubplotComponents.h"

#include <string>
#include <vector>

class Human;

class SubplotStyleNodeComponent : public SubplotComponents {
public:
    static constexpr const char* SUCCESS = "style_success";
    static constexpr const char* FAIL = "style_fail";
    /// The object template shown on a success: a FadingIcon on its own canvas.
    static constexpr const char* SUCCESS_ICON = "StyleSuccessIcon";
    static constexpr const char* SUCCESS_SOUND = "SFX/UI/StyleSuccess";
    static constexpr Color StyleColor{0.564f, 0.745f, 0.427f, 1};

    std::string myHumanId;
    std::string myStyle;
    int myRating = 0;

    static void Describe(Type<SubplotStyleNodeComponent>& type);
    void Awake() override { componentName = "Style"; }
    /// A fresh node gets both out ports and the style colour.
    void OnCreate() override;
    /// The last style component of its node takes its two out ports with it.
    void OnDelete() override;
    void BeginComponent(Flow::Graph& graph) override;
    void FinishStartComponent(Port& port) override;
    /// The star and the chime, over whatever the main camera shows.
    static void DoSuccess(const Ref<Human>& human);
    static std::vector<std::string> GetStyles();
    /// Builds the success icon's template; registered with the scene player's types.
    static void BuildSuccessIcon(Object& root);
};

class SubplotClosetNodeComponent : public SubplotComponents {
public:
    static constexpr const char* CONTINUE = "continue";
    static constexpr const char* CANCEL = "cancel";
    static constexpr Color ClosetColor{0.341f, 0.458f, 0.564f, 1};

    int myRating = 1;
    ItemProp::STYLES myStyle = ItemProp::STYLES::ERROR;

    static void Describe(Type<SubplotClosetNodeComponent>& type);
    void Awake() override { componentName = "Closet"; }
    void OnCreate() override;
    void OnDelete() override;
    void BeginComponent(Flow::Graph& graph) override;
    void OnClosetMenuClosed();
    static std::vector<std::string> GetStyles() { return SubplotStyleNodeComponent::GetStyles(); }
};

#pragma once
// Shows a widget from a catalogue template on a screen canvas for the length of its node and hands
// it the node's texts. A widget that arrives after the node was left is dropped.

#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"

#include <string>
#include <vector>

class UIWidget;

class SubplotUIWidgetNodeComponent : public SubplotComponents {
public:
    static constexpr const char* WIDGET_LABEL = "UI Widget";

    std::string myPrefabId;
    std::vector<std::string> myParameters;
    int myPrefabIndex = -1; // authoring: the template's place among the catalogue's widgets

    static void Describe(Type<SubplotUIWidgetNodeComponent>& type);
    /// A fresh component takes the catalogue's first widget and shows it to its authors.
    void OnCreate() override;
    void OnDelete() override { DeleteWidgets(); }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
    void FinishCompleteComponent() override;
    // The widgets below go with this object; only the instance made elsewhere needs taking away.
    void OnDestroy() override;

    static Task<> AddWidget(Ref<SubplotUIWidgetNodeComponent> self);
    /// Takes away every widget below this component's object, graphics and all.
    void DeleteWidgets();
    Ref<Object> Widget() const { return myPrefab; }

private:
    Ref<Object> myPrefab;
    Ref<UIWidget> myUIWidget;
    bool myDeleteOnComplete = true;
    bool myRunning = false;
    int myLoads = 0;
};

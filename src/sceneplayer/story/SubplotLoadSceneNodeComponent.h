#pragma once
// Hands the story over to the next scene of the same chapter: saves into the book what the next scene
// needs (the player's outfit, the love interests' looks, the scene number), ends this scene's graph and
// has the book player reload on the next scene. It never completes its node.

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"
#include "storygraph/flow/Node.h"

#include <memory>
#include <string>
#include <vector>

class Book;

class SubplotLoadSceneNodeComponent : public SubplotComponents {
public:
    /// The next scene: "SN" and four digits.
    std::string mySceneToLoad;
    /// The authoring drop-down: the chapter's scene folders, and the position of mySceneToLoad there.
    std::vector<std::string> myScenes;
    int mySceneIndex = 0;

    void Awake() override { componentName = "LoadScene"; }
    /// Asks for the scene's book; the hand-over runs when it is there.
    void BeginComponent(Flow::Graph& graph) override;
    void OnPreLoad() override;
    void OnCreate() override;

    /// The hand-over proper. A malformed next scene, or one that the chapter lacks, writes nothing; any failure leaves
    /// the saved progress as it was and raises OnHandOverFailed. Stops quietly when the scene is cleared meanwhile.
    Task<> OnBookReady(std::shared_ptr<Book> book);

    /// The "SN…" folders of the chapter in the content cache; only "" when there are none.
    static std::vector<std::string> GetSceneList();
    /// Raised with the reason when a hand-over cannot go on: the game goes back to the main menu.
    static Event<const std::string&>& OnHandOverFailed();
    static bool IsSceneId(const std::string& id);

    static void Describe(Type<SubplotLoadSceneNodeComponent>& t) {
        t.Streamed("mySceneToLoad", &SubplotLoadSceneNodeComponent::mySceneToLoad);
    }

private:
    static Task<> HandOver(Ref<SubplotLoadSceneNodeComponent> self);
    static void Fail(const std::string& reason);
};

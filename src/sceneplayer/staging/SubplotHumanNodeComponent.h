#pragma once
// Stages one scene character for as long as its node runs: shows it, puts it on its mark and plays an
// action clip over an idle clip on a clock of its own, blending in from the idle and, by the end mode,
// back out to it. The character is hidden again when the node is left. The two-character variant, the
// paired performance, shares these blend rules (SubplotPerformanceBase).

#include "engine/core/Math.h"
#include "sceneplayer/staging/SubplotPerformanceBase.h"

#include <string>
#include <vector>

class Human;
class WaitForTimeNodeComponent;

class SubplotHumanNodeComponent : public SubplotPerformanceBase {
public:
    /// Also the catalogue label that authors find idle and action clips by; no effect in play.
    enum class eIdlePose { STANDING = 0, SITTING = 1, LAYING = 2, SPECIAL = 3, DEV = 4 };

    static constexpr const char* SOLO_TAG = "Solo";

    std::string mySelectedHumanId;
    std::string myAnimAddress;
    std::string myIdleAddress;
    Vec3 myPosition{0};
    Quat myRotation{0, 0, 0, 0};
    eAnimEnd myAnimEnd = eAnimEnd::BLEND;
    float myBlendOutTime = 1;
    float myBlendInTime = 0;
    eIdlePose myIdlePose = eIdlePose::STANDING;
    float myPlaybackSpeed = 1;
    float myPlaybackOffset = 0;

    // Authoring: the clips on offer for the pose, and where the action clip stands among them.
    std::vector<std::string> myIdlesList;
    std::vector<std::string> myAnimationsList;
    int myAnimAddressIndex = -1;

    SubplotHumanNodeComponent() = default;
    SubplotHumanNodeComponent(const SubplotHumanNodeComponent& other);

    static void Describe(Type<SubplotHumanNodeComponent>& type);
    void Awake() override { componentName = "Human"; }
    void OnDestroy() override;

    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;

    const std::string& SelectedHumanId() const { return mySelectedHumanId; }
    /// Checks the current character in and the new one out (authoring).
    void SetSelectedHumanId(const std::string& id);
    Ref<Human> GetHuman() const { return myHuman; }

    void SetPosition(Vec3 position, Quat rotation);
    /// Puts the staged character on the stored mark; a rotation of four zeros is none.
    void SetPosition();
    /// (Re)builds and starts the playback graph.
    void DoAnimation();
    /// The mixer weights for a clock value.
    void UpdateBlend(float time);
    /// Ends the staging: the playback graph goes and the character is hidden.
    void StrikeStage() override;

    // ---- authoring ----
    /// Idle and action clips labelled for the pose; the idle is the last one of the pose, and a
    /// component without a character takes the next one free on its node.
    void GetAssetLists() override;
    /// The first scene character that no performance of this node has taken; "" when all are.
    std::string GetNextHumanForNode() const;
    /// The position of the id among the scene's characters (0 when absent), and each one's "Name (Id)".
    static int GetHumanIndex(const std::string& id, std::vector<std::string>* names = nullptr);
    /// The scene character at that position; "" out of range.
    static std::string GetHumanId(int index);

    float PlayTime() const { return myPlayTime; }
    const Playback& GetPlayback() const { return myPlayback; }

protected:
    float myPlayTime = 0;
    Ref<Human> myHuman;
    anim::ClipPtr myAnimClip;
    anim::ClipPtr myIdleClip;
    Playback myPlayback;
    Ref<WaitForTimeNodeComponent> myTimeComp;
    bool myUpdateAnimation = false;
};

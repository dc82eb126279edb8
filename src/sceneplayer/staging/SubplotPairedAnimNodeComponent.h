#pragma once
// Stages two characters in one interaction authored as a pair of clips (a handshake, a hug, a dance):
// each acts its own clip over a shared idle on one clock, and B is carried by A: every frame B stands
// on the "EXT-Distance" joint of A's skeleton, which A's clip moves. The blends follow the single
// performance, except that the actions run on their own graphs' time.

#include "engine/core/Math.h"
#include "sceneplayer/staging/SubplotPerformanceBase.h"

#include <string>
#include <vector>

class Human;

class SubplotPairedAnimNodeComponent : public SubplotPerformanceBase {
public:
    enum class eIdlePose { STANDING = 0, SITTING = 1 };

    static constexpr const char* PAIRED_TAG = "Paired";
    static constexpr const char* PAIR_BONE = "EXT-Distance";
    /// The label of the first side's clip of a pair.
    static constexpr const char* SIDE_A_TAG = "A";

    /// One side of the pair: its character and clip, and the graph that plays them.
    struct PairData {
        Ref<Human> human;
        anim::ClipPtr animClip;
        Playback playback;
        std::string id;
        std::string animAddress;

        PairData() = default;
        /// A copy names the same character and clip; what plays them starts afresh.
        PairData(const PairData& other) : id(other.id), animAddress(other.animAddress) {}
        PairData& operator=(const PairData& other) {
            id = other.id;
            animAddress = other.animAddress;
            return *this;
        }
        static void Describe(Type<PairData>& type);
    };

    PairData myHuman_A;
    PairData myHuman_B;
    std::string myIdleAddress;
    Vec3 myPosition_A{0};
    Quat myRotation_A{0, 0, 0, 0};
    eAnimEnd myAnimEnd = eAnimEnd::BLEND;
    float myBlendOutTime = 1;
    float myBlendInTime = 0;
    float myPlaybackSpeed = 1;
    float myPlaybackOffset = 0;
    eIdlePose myIdlePose = eIdlePose::STANDING;

    // Authoring: the clips on offer for the pose.
    std::vector<std::string> myIdlesList;
    std::vector<std::string> myAnimationsList;

    static void Describe(Type<SubplotPairedAnimNodeComponent>& type);
    void Awake() override { componentName = "Paired Anim"; }
    void OnDestroy() override;
    /// Once A's clip has posed A in this frame, B takes the joint where it now stands.
    void LateUpdate() override;

    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;

    /// Keeps A's "EXT-Distance" joint; a character without one keeps the previous joint.
    void SetPairBone();
    /// A on its mark, B on A's joint.
    void SetPositions();
    void DoAnimation(PairData& pair);
    void UpdateBlend(PairData& pair, float time);
    /// Both graphs go and both characters are hidden.
    void StrikeStage() override;

    // ---- authoring ----
    /// Puts another character on one side: the old one is hidden, the new one shown and placed.
    void SetPairedHuman(PairData& pair, const std::string& id);
    /// The idle of the pose (the last one labelled so) and the pose's paired clips of side A.
    void GetAssetLists() override;
    /// "None" and the scene's characters not yet on either side (the given id stays); the id's position, 0 when absent.
    int GetHumanIndex(const std::string& id, std::vector<std::string>* ids = nullptr) const;

    float PlayTime() const { return myPlayTime; }
    Ref<Object> PairBone() const { return myPairBone; }

private:
    float myPlayTime = 0;
    anim::ClipPtr myIdleClip;
    Ref<Object> myPairBone;
};

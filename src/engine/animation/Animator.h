#pragma once
// The animator poses a skeleton: every object below its root (its own object unless another is set).
// It plays one clip of its own by name, or stands aside for the mixing graphs that output to it.
//
// Each frame that it animates, it rewrites the rotation of every bone (the rest pose where nothing
// is keyed) and the position of every keyed bone, and never writes scale, so offsets that character
// code adds late in the frame never accumulate. Its own clip advances by game time times Speed();
// at speed 0 it holds, and graphs evaluated by hand still pose it. A looping clip wraps; any other
// holds its last frame. Keyed blend-shape weights go to the skinned renderer on the keyed object.
// The bones and their rest pose are captured at the first pose (or Bones()); Rebind after changing
// either.
//
// Components on the animator's object that implement AnimatorReceiver hear, in the frame order:
// clip events and OnAnimatorMoved in the animation pass, then OnAnimatorIK in the look-at pass,
// where they set the hand goals and the gaze that the animator then applies.

#include "engine/animation/Clip.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

template <typename T>
class Type;

namespace anim {

class Animator;
class Graph;
struct GraphState;
struct Pose;
struct ClipBinding;

/// Humanoid roles, for look-ups by role and for the hand and gaze solvers.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftEye,
    RightEye,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

/// Implemented by components beside an animator that want its callbacks.
class AnimatorReceiver {
public:
    virtual ~AnimatorReceiver() = default;
    /// After the animator has posed the rig in this frame's animation pass.
    virtual void OnAnimatorMoved(Animator& animator) {}
    /// In the look-at pass: set goals and gaze on the animator here.
    virtual void OnAnimatorIK(Animator& animator, int layer) {}
    /// A clip event that play crossed.
    virtual void OnClipEvent(Animator& animator, const ClipEvent& event) {}
};

class Animator : public Component {
public:
    Animator();
    Animator(const Animator& other);
    ~Animator() override;

    static void Describe(Type<Animator>& type);
    void OnEnable() override;
    void OnDisable() override;

    // ---- skeleton ----
    /// The object whose descendants are the bones; empty means this animator's object.
    void SetRoot(const Ref<Object>& root);
    Ref<Object> Root() const;
    /// Captures the bones and their rest pose again (after bones were added or the rest pose changed).
    /// Binding otherwise happens at the first pose.
    void Rebind();
    const Skeleton& Bones();
    /// The bone of that name below the root, or empty.
    Ref<Object> FindBone(std::string_view name);

    // ---- roles ----
    /// Names the bone that plays a humanoid role.
    void SetRole(HumanBone role, std::string boneName);
    const std::string& RoleName(HumanBone role) const { return myRoles[size_t(role)]; }
    /// The bone of a role, or empty when the role is unnamed or its bone is missing.
    Ref<Object> GetBoneTransform(HumanBone role);

    // ---- own state ----
    /// Clips that Play finds by name.
    void AddClip(ClipPtr clip);
    const std::vector<ClipPtr>& Clips() const { return myClips; }
    /// Plays the named clip from the given normalised time. Throws ArgumentError for an unknown name.
    void Play(std::string_view clipName, float normalizedTime = 0.f);
    void Play(ClipPtr clip, float normalizedTime = 0.f);
    /// Stops the own state; the bones keep their last pose.
    void StopPlayback();
    const ClipPtr& CurrentClip() const { return myClip; }
    bool IsPlaying(std::string_view clipName) const;
    /// Seconds into the current clip (unwrapped) and as a fraction of its length (wrapped or held).
    double Time() const { return myTime; }
    float NormalizedTime() const;
    float Speed() const { return mySpeed; }
    void SetSpeed(float speed) { mySpeed = speed; }
    /// Advances the own state by `seconds` times Speed() and poses the bones now (graphs that output
    /// here evaluate instead, by `seconds`).
    void Evaluate(float seconds);
    /// Whether a graph with an output on this animator exists.
    bool HasGraph() const;

    // ---- goals, set in OnAnimatorIK; weights go back to 0 before each pass ----
    void SetIKPosition(IKGoal goal, Vec3 worldPosition);
    void SetIKRotation(IKGoal goal, Quat worldRotation);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotationWeight(IKGoal goal, float weight);
    Vec3 GetIKPosition(IKGoal goal) const { return myGoals[size_t(goal)].position; }
    void SetLookAtPosition(Vec3 worldPosition) { myLookAt = worldPosition; }
    /// Overall weight, then the shares of body (spine and chest), head and eyes.
    void SetLookAtWeight(float weight, float body = 0.f, float head = 1.f, float eyes = 0.f, float clamp = 0.5f);

    /// Raised after the animator posed the rig this frame; AnimatorReceiver::OnAnimatorMoved likewise.
    Event<Animator&>& Moved() { return myMoved; }
    /// Passes a clip event to the receivers beside the animator; answers how many heard it, and warns
    /// when none did.
    int FireEvent(const ClipEvent& event, const Clip* clip = nullptr);


private:
    friend class Graph;
    friend struct GraphState;
    friend struct AnimatorPasses;

    void EnsureBound();
    void UpdateRoles();
    /// Writes a pose from a graph or the own state, and queues the clip events it crossed.
    void Apply(const Pose& pose);
    void QueueEvents(const std::vector<const ClipEvent*>& events, const ClipPtr& clip);
    void RegisterGraph(const std::shared_ptr<GraphState>& graph);
    /// The own clip at its current time over the rest pose.
    void SampleOwnState(Pose& pose);
    void AdvanceOwnState(float dt, bool collectEvents);
    void RunOwnState(float dt);
    void AfterAnimation();
    void RunIKPass();
    void SolveLimb(HumanBone upper, HumanBone lower, HumanBone end, IKGoal goal);
    void SolveLookAt();

    Ref<Object> myRoot;
    Skeleton mySkeleton;
    bool myBound = false;
    bool myRolesDirty = true;
    std::array<std::string, size_t(HumanBone::Count)> myRoles{};
    std::array<int, size_t(HumanBone::Count)> myRoleBones{}; // skeleton index of each role's bone, -1: none
    std::vector<ClipPtr> myClips;
    ClipPtr myClip;
    double myTime = 0, myPrevTime = 0;
    float mySpeed = 1.f;
    std::unique_ptr<ClipBinding> myBinding;
    std::unique_ptr<Pose> myPose;
    std::vector<std::weak_ptr<GraphState>> myGraphs;

    struct Goal {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0;
    };
    std::array<Goal, 4> myGoals{};
    Vec3 myLookAt{0};
    float myLookWeight = 0, myLookBody = 0, myLookHead = 1, myLookEyes = 0, myLookClamp = 0.5f;
    std::array<Vec3, 4> myLookAxes{}; // rest forward of chest, head and both eyes in their own frames

    bool myPosedSinceMoved = false; // posed since the last animation pass told the receivers
    uint64_t myPosedFrame = 0;
    Skeleton myClonedRest; // the source's rest pose, for a copy made by cloning
    std::vector<std::pair<ClipEvent, ClipPtr>> myPendingEvents;
    Event<Animator&> myMoved;
};

} // namespace anim

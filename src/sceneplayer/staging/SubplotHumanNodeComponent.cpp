/*
 * Runs one character's performance from node start to strike, driven by the clock myPlayTime.
 * OnPreLoad starts loading the clips; BeginComponent fetches them, places the character, starts
 * the playback and checks the character out. Each update then sets the blend for the current time
 * and advances the clock, until StrikeStage stops the playback and checks the character in. The
 * remaining methods serve authoring: they list clips and pick characters by id or position.
 */
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"

#include "character/human/Human.h"
#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

#include <algorithm>

// Takes over the settings only. Character, clips, clock and playback start out empty in the copy,
// so it neither drives nor checks in what the original has on stage.
SubplotHumanNodeComponent::SubplotHumanNodeComponent(const SubplotHumanNodeComponent& other)
    : SubplotPerformanceBase(other), mySelectedHumanId(other.mySelectedHumanId), myAnimAddress(other.myAnimAddress),
      myIdleAddress(other.myIdleAddress), myPosition(other.myPosition), myRotation(other.myRotation),
      myAnimEnd(other.myAnimEnd), myBlendOutTime(other.myBlendOutTime), myBlendInTime(other.myBlendInTime),
      myIdlePose(other.myIdlePose), myPlaybackSpeed(other.myPlaybackSpeed), myPlaybackOffset(other.myPlaybackOffset) {}

void SubplotHumanNodeComponent::OnDestroy() { myPlayback.Stop(); }

void SubplotHumanNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    // The load is detached and nothing here waits for it. BeginComponent takes what GetAsset
    // returns by then, and DoAnimation does nothing if either clip is null.
    LoadClips({myIdleAddress, myAnimAddress}).Detach();
}

void SubplotHumanNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    myTimeComp = GetObject().GetComponent<WaitForTimeNodeComponent>();
    Ref<Subhuman> subhuman = Subhuman::Instance();
    myHuman = subhuman ? subhuman->GetHuman(mySelectedHumanId) : Ref<Human>{};
    myPlayTime = myPlaybackOffset;
    myAnimClip = AssetLoader::GetAsset<anim::Clip>(myAnimAddress);
    myIdleClip = AssetLoader::GetAsset<anim::Clip>(myIdleAddress);
    SetPosition();
    DoAnimation();
    UpdateBlend(myPlayTime);
    // Checked out last, when the character already stands on its mark with its first blend set, so
    // no earlier pose shows.
    if (myHuman && subhuman) subhuman->CheckoutHuman(myHuman->Id());
}

void SubplotHumanNodeComponent::UpdateComponent() {
    SubplotComponents::UpdateComponent();
    if (!myPlayback.IsValid()) return;
    UpdateBlend(myPlayTime);
    // The clock moves after the blend, so the first update still shows the starting offset. At
    // speed 0.5 a frame of 0.02 s adds 0.01; without a valid playback the clock stands still.
    myPlayTime += Clock::DeltaTime() * myPlaybackSpeed;
}

void SubplotHumanNodeComponent::SetSelectedHumanId(const std::string& id) {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    // The check-in needs the old id, so it comes before mySelectedHumanId is overwritten. An id
    // the scene does not know is still stored, but leaves myHuman empty.
    if (subhuman && myHuman) subhuman->CheckinHuman(mySelectedHumanId);
    myHuman = {};
    mySelectedHumanId = id;
    if (subhuman && subhuman->GetHuman(id)) myHuman = subhuman->CheckoutHuman(id);
}

void SubplotHumanNodeComponent::SetPosition(Vec3 position, Quat rotation) {
    myPosition = position;
    myRotation = rotation;
    SetPosition();
}

void SubplotHumanNodeComponent::SetPosition() {
    if (!myHuman) return;
    myHuman->GetObject().SetPositionAndRotation(myPosition, math::SafeRotation(myRotation));
}

void SubplotHumanNodeComponent::DoAnimation() {
    if (!myHuman || !myAnimClip || !myIdleClip) return;
    Object& body = myHuman->GetObject();
    bool wasActive = body.ActiveSelf();
    // Switched on for the start, because the animator of an inactive body is not active and
    // enabled and the playback would be skipped. BeginComponent gets here before it checks the
    // character out.
    body.SetActive(true);
    Ref<anim::Animator> animator = body.GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    if (animator->IsActiveAndEnabled()) myPlayback.Start("Human", animator, myAnimClip, myIdleClip, myPlayTime);
    myUpdateAnimation = false;
    body.SetActive(wasActive);
}

void SubplotHumanNodeComponent::UpdateBlend(float t) {
    // The passed time picks the phase and weights, while the action's own time below comes from
    // myPlayTime; both callers here pass myPlayTime, so the two agree. During the blend-in the
    // action's time is left alone.
    ePhase phase = myPlayback.Blend(t, myAnimEnd, myBlendInTime, myBlendOutTime);
    if (phase == ePhase::STOPPED || phase == ePhase::BLENDING_IN) return;
    // Past the blend-in the action follows the clock.
    myPlayback.Action().SetTime(myPlayTime + 0.01);
    // A loop spends its blend-in for good: it never fades in again, in this node or a later run of it.
    if (phase == ePhase::LOOPED) {
        // A loop restarts at 0, not at myPlaybackOffset, which applies only to the start of a run.
        myPlayTime = 0;
        myBlendInTime = 0;
    }
}

void SubplotHumanNodeComponent::StrikeStage() {
    myPlayback.Stop();
    // Since myHuman is emptied below, a second strike ends here and does not check the character
    // in twice.
    if (!myHuman) return;
    if (Ref<Subhuman> subhuman = Subhuman::Instance()) subhuman->CheckinHuman(mySelectedHumanId);
    myHuman = {};
}

void SubplotHumanNodeComponent::GetAssetLists() {
    std::string pose = Enums::Name(myIdlePose);
    myIdlesList.clear();
    std::string idle;
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabel(IDLE_TAG)) {
        myIdlesList.push_back(asset->Address);
        if (asset->HasLabel(pose)) idle = asset->Address;
    }
    // Without an idle for this pose the address already set is kept; SPECIAL may lack one without
    // an error.
    if (!idle.empty()) myIdleAddress = idle;
    else if (myIdlePose != eIdlePose::SPECIAL)
        Log::Error("SubplotHumanNodeComponent", "GetAssetLists",
                   "Human Node Component {} does not have an animation tagged as 'idle'", pose);
    myAnimationsList.clear();
    myAnimAddressIndex = -1;
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabels({HUMAN_TAG, SOLO_TAG, pose}, ELabelFilter::AND)) {
        // The size before the push is the position this address is about to take; -1 remains if
        // the action clip is not on offer.
        if (asset->Address == myAnimAddress) myAnimAddressIndex = int(myAnimationsList.size());
        myAnimationsList.push_back(asset->Address);
    }
    if (mySelectedHumanId.empty()) mySelectedHumanId = GetNextHumanForNode();
}

std::string SubplotHumanNodeComponent::GetNextHumanForNode() const {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (!subhuman) return {};
    // Holds this component's own choice as well. With characters A, B and C in the scene and A and
    // C taken on the node, the result is B.
    std::vector<std::string> taken;
    if (Ref<Flow::Node> node = GetNode())
        for (auto& component : node->GetNodeComponents())
            if (auto performance = component.As<SubplotHumanNodeComponent>())
                taken.push_back(performance->mySelectedHumanId);
    for (const std::string& id : subhuman->GetHumanIds())
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) return id;
    return {};
}

int SubplotHumanNodeComponent::GetHumanIndex(const std::string& id, std::vector<std::string>* names) {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (names) names->clear();
    if (!subhuman) return 0;
    std::vector<std::string> ids = subhuman->GetHumanIds();
    if (names)
        for (const std::string& each : ids)
            if (Ref<Human> human = subhuman->GetHuman(each)) names->push_back(human->GetName() + " (" + each + ")");
    auto it = std::find(ids.begin(), ids.end(), id);
    // 0 means either the first character or an absent id; comparing GetHumanId(0) with the id
    // tells them apart.
    return it == ids.end() ? 0 : int(it - ids.begin());
}

std::string SubplotHumanNodeComponent::GetHumanId(int index) {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    std::vector<std::string> ids = subhuman ? subhuman->GetHumanIds() : std::vector<std::string>{};
    return index < 0 || size_t(index) >= ids.size() ? std::string() : ids[size_t(index)];
}

void SubplotHumanNodeComponent::Describe(Type<SubplotHumanNodeComponent>& type) {
    // These are the same settings the copy constructor takes, so a new one belongs in both places.
    type.Streamed("mySelectedHumanId", &SubplotHumanNodeComponent::mySelectedHumanId)
        .Streamed("myAnimAddress", &SubplotHumanNodeComponent::myAnimAddress, Check, Prop{"Asset"})
        .Streamed("myIdleAddress", &SubplotHumanNodeComponent::myIdleAddress)
        .Streamed("myPosition", &SubplotHumanNodeComponent::myPosition)
        .Streamed("myRotation", &SubplotHumanNodeComponent::myRotation)
        .Streamed("myAnimEnd", &SubplotHumanNodeComponent::myAnimEnd)
        .Streamed("myBlendOutTime", &SubplotHumanNodeComponent::myBlendOutTime)
        .Streamed("myBlendInTime", &SubplotHumanNodeComponent::myBlendInTime)
        .Streamed("myIdlePose", &SubplotHumanNodeComponent::myIdlePose)
        .Streamed("myPlaybackSpeed", &SubplotHumanNodeComponent::myPlaybackSpeed)
        .Streamed("myPlaybackOffset", &SubplotHumanNodeComponent::myPlaybackOffset);
}

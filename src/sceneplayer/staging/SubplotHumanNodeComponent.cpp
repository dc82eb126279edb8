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

namespace {

/// Pre-loads the idle, then the action; continuations run inline, so the loader never looks idle between them.
Task<> LoadClips(std::string idle, std::string action) {
    co_await AssetLoader::LoadAsset<anim::Clip>(std::move(idle));
    co_await AssetLoader::LoadAsset<anim::Clip>(std::move(action));
}

} // namespace

SubplotHumanNodeComponent::SubplotHumanNodeComponent(const SubplotHumanNodeComponent& other)
    : SubplotComponents(other), mySelectedHumanId(other.mySelectedHumanId), myAnimAddress(other.myAnimAddress),
      myIdleAddress(other.myIdleAddress), myPosition(other.myPosition), myRotation(other.myRotation),
      myAnimEnd(other.myAnimEnd), myBlendOutTime(other.myBlendOutTime), myBlendInTime(other.myBlendInTime),
      myIdlePose(other.myIdlePose), myPlaybackSpeed(other.myPlaybackSpeed), myPlaybackOffset(other.myPlaybackOffset) {}

SubplotHumanNodeComponent::~SubplotHumanNodeComponent() { DestroyPlayGraph(); }

void SubplotHumanNodeComponent::OnDestroy() { DestroyPlayGraph(); }

void SubplotHumanNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    LoadClips(myIdleAddress, myAnimAddress).Detach();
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
    if (myHuman && subhuman) subhuman->CheckoutHuman(myHuman->Id());
}

void SubplotHumanNodeComponent::UpdateComponent() {
    SubplotComponents::UpdateComponent();
    if (!myGraph.IsValid()) return;
    UpdateBlend(myPlayTime);
    myPlayTime += Clock::DeltaTime() * myPlaybackSpeed;
}

void SubplotHumanNodeComponent::FinishCompleteComponent() {
    SubplotComponents::FinishCompleteComponent();
    StrikeStage();
}

void SubplotHumanNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    myCatalogue.Listen([this] { GetAssetLists(); });
}

void SubplotHumanNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    myCatalogue.Stop();
    StrikeStage();
}

void SubplotHumanNodeComponent::SetSelectedHumanId(const std::string& id) {
    Ref<Subhuman> subhuman = Subhuman::Instance();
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
    body.SetActive(true);
    Ref<anim::Animator> animator = body.GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    if (animator->IsActiveAndEnabled()) {
        // The character's own controller stands still; only this component's mixer moves it.
        animator->SetSpeed(0);
        DestroyPlayGraph();
        BuildPlayGraph(animator);
        myGraph.Play();
        myPlayableAnim.SetTime(myPlayTime);
    }
    myUpdateAnimation = false;
    body.SetActive(wasActive);
}

void SubplotHumanNodeComponent::BuildPlayGraph(const Ref<anim::Animator>& animator) {
    myGraph = anim::Graph::Create("Human");
    myMixer = myGraph.AddMixer(2);
    myGraph.AddOutput("Animation", animator, myMixer);
    myPlayableAnim = myGraph.AddClip(myAnimClip);
    myPlayableAnim.SetDuration(myAnimClip->Length());
    myPlayableIdle = myGraph.AddClip(myIdleClip);
    myGraph.Connect(myPlayableAnim, myMixer, ANIM_CHANNEL, 1.f);
    myGraph.Connect(myPlayableIdle, myMixer, IDLE_CHANNEL, 0.f);
}

void SubplotHumanNodeComponent::DestroyPlayGraph() {
    if (myGraph.IsValid()) myGraph.Destroy();
    myGraph = {};
    myMixer = myPlayableAnim = myPlayableIdle = {};
}

float SubplotHumanNodeComponent::Smooth(float x) {
    x = math::Clamp01(x);
    return x * x * (3 - 2 * x);
}

void SubplotHumanNodeComponent::UpdateBlend(float t) {
    if (!myGraph.IsValid()) return;
    float action = 1, idle = 0;
    if (t <= myBlendInTime) {
        action = myBlendInTime > 0 ? Smooth(t / myBlendInTime) : 1.f;
        idle = 1 - action;
    } else {
        myPlayableAnim.SetTime(myPlayTime + 0.01);
        float length = myAnimClip ? myAnimClip->Length() : 0.f;
        switch (myAnimEnd) {
        case eAnimEnd::BLEND: {
            float from = length - myBlendOutTime;
            if (t > from) {
                idle = myBlendOutTime > 0 ? Smooth((t - from) / myBlendOutTime) : 1.f;
                action = 1 - idle;
            }
            break;
        }
        case eAnimEnd::LOOP:
            // The blend-in is spent for good: a loop never fades in again, in this node or a later run of it.
            if (myPlayTime > length) {
                myPlayTime = 0;
                myBlendInTime = 0;
            }
            break;
        case eAnimEnd::HOLD: break;
        }
    }
    myMixer.SetInputWeight(ANIM_CHANNEL, action);
    myMixer.SetInputWeight(IDLE_CHANNEL, idle);
}

void SubplotHumanNodeComponent::StrikeStage() {
    DestroyPlayGraph();
    if (!myHuman) return;
    if (Ref<Subhuman> subhuman = Subhuman::Instance()) subhuman->CheckinHuman(mySelectedHumanId);
    myHuman = {};
}

anim::ClipPtr SubplotHumanNodeComponent::LoadClip(const std::string& address) {
    if (address.empty()) return {};
    if (AssetLoader::IsAddressLoaded(address)) return AssetLoader::GetAsset<anim::Clip>(address);
    AssetLoader::LoadAsset<anim::Clip>(address).Detach();
    return {};
}

void SubplotHumanNodeComponent::GetAssetLists() {
    std::string pose = Enums::Name(myIdlePose);
    myIdlesList.clear();
    std::string idle;
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabel(IDLE_TAG)) {
        myIdlesList.push_back(asset->Address);
        if (asset->HasLabel(pose)) idle = asset->Address;
    }
    if (!idle.empty()) myIdleAddress = idle;
    else if (myIdlePose != eIdlePose::SPECIAL)
        Log::Error("SubplotHumanNodeComponent", "GetAssetLists",
                   "Human Node Component {} does not have an animation tagged as 'idle'", pose);
    myAnimationsList.clear();
    myAnimAddressIndex = -1;
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabels({HUMAN_TAG, SOLO_TAG, pose}, ELabelFilter::AND)) {
        if (asset->Address == myAnimAddress) myAnimAddressIndex = int(myAnimationsList.size());
        myAnimationsList.push_back(asset->Address);
    }
    if (mySelectedHumanId.empty()) mySelectedHumanId = GetNextHumanForNode();
}

std::string SubplotHumanNodeComponent::GetNextHumanForNode() const {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (!subhuman) return {};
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
    return it == ids.end() ? 0 : int(it - ids.begin());
}

std::string SubplotHumanNodeComponent::GetHumanId(int index) {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    std::vector<std::string> ids = subhuman ? subhuman->GetHumanIds() : std::vector<std::string>{};
    return index < 0 || size_t(index) >= ids.size() ? std::string() : ids[size_t(index)];
}

void SubplotHumanNodeComponent::Describe(Type<SubplotHumanNodeComponent>& type) {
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

#include "sceneplayer/staging/SubplotPairedAnimNodeComponent.h"

#include "character/human/Human.h"
#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"
#include "storygraph/flow/Node.h"

#include <algorithm>

namespace {

float Smooth(float x) {
    x = math::Clamp01(x);
    return x * x * (3 - 2 * x);
}

Task<> LoadClips(std::string idle, std::string a, std::string b) {
    co_await AssetLoader::LoadAsset<anim::Clip>(std::move(idle));
    co_await AssetLoader::LoadAsset<anim::Clip>(std::move(a));
    co_await AssetLoader::LoadAsset<anim::Clip>(std::move(b));
}

} // namespace

SubplotPairedAnimNodeComponent::~SubplotPairedAnimNodeComponent() {
    DestroyPlayGraph(myHuman_A);
    DestroyPlayGraph(myHuman_B);
}

void SubplotPairedAnimNodeComponent::OnDestroy() {
    DestroyPlayGraph(myHuman_A);
    DestroyPlayGraph(myHuman_B);
}

void SubplotPairedAnimNodeComponent::LateUpdate() {
    if (myHuman_A.playableGraph.IsValid()) SetPositions();
}

void SubplotPairedAnimNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    LoadClips(myIdleAddress, myHuman_A.animAddress, myHuman_B.animAddress).Detach();
}

void SubplotPairedAnimNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    Ref<Subhuman> subhuman = Subhuman::Instance();
    for (PairData* pair : {&myHuman_A, &myHuman_B}) {
        // Shown directly, not checked out: a pair keeps its hair and springs in motion.
        pair->human = subhuman ? subhuman->GetHuman(pair->id) : Ref<Human>{};
        if (pair->human) pair->human->GetObject().SetActive(true);
    }
    myPlayTime = myPlaybackOffset;
    SetPairBone();
    myHuman_A.animClip = AssetLoader::GetAsset<anim::Clip>(myHuman_A.animAddress);
    myHuman_B.animClip = AssetLoader::GetAsset<anim::Clip>(myHuman_B.animAddress);
    myIdleClip = AssetLoader::GetAsset<anim::Clip>(myIdleAddress);
    DoAnimation(myHuman_A);
    DoAnimation(myHuman_B);
    UpdateBlend(myHuman_A, 0);
    UpdateBlend(myHuman_B, 0);
    SetPositions();
}

void SubplotPairedAnimNodeComponent::UpdateComponent() {
    SubplotComponents::UpdateComponent();
    UpdateBlend(myHuman_A, myPlayTime);
    UpdateBlend(myHuman_B, myPlayTime);
    SetPositions();
    myPlayTime += Clock::DeltaTime() * myPlaybackSpeed;
}

void SubplotPairedAnimNodeComponent::FinishCompleteComponent() {
    SubplotComponents::FinishCompleteComponent();
    StrikeStage();
}

void SubplotPairedAnimNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    myCatalogue.Listen([this] { GetAssetLists(); });
}

void SubplotPairedAnimNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    myCatalogue.Stop();
    StrikeStage();
}

void SubplotPairedAnimNodeComponent::SetPairBone() {
    if (!myHuman_A.human) return;
    if (Ref<Object> bone = Utils::FindChild(myHuman_A.human->GetObject(), PAIR_BONE, true, true)) myPairBone = bone;
}

void SubplotPairedAnimNodeComponent::SetPositions() {
    if (!myHuman_A.human) return;
    myHuman_A.human->GetObject().SetPositionAndRotation(myPosition_A, math::SafeRotation(myRotation_A));
    if (myHuman_B.human && myPairBone)
        myHuman_B.human->GetObject().SetPositionAndRotation(myPairBone->Position(), myPairBone->Rotation());
}

void SubplotPairedAnimNodeComponent::DoAnimation(PairData& pair) {
    if (!pair.human || !pair.animClip || !myIdleClip) return;
    Ref<anim::Animator> animator = pair.human->GetObject().GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    if (!animator->IsActiveAndEnabled()) return;
    animator->SetSpeed(0);
    DestroyPlayGraph(pair);
    BuildPlayGraph(pair, animator);
    pair.playableGraph.Play();
    pair.playableAnim.SetTime(myPlayTime);
}

void SubplotPairedAnimNodeComponent::BuildPlayGraph(PairData& pair, const Ref<anim::Animator>& animator) {
    pair.playableGraph = anim::Graph::Create("PairedHuman");
    pair.playableMixer = pair.playableGraph.AddMixer(2);
    pair.playableGraph.AddOutput("Animation", animator, pair.playableMixer);
    pair.playableAnim = pair.playableGraph.AddClip(pair.animClip);
    pair.playableAnim.SetDuration(pair.animClip->Length());
    pair.playableIdle = pair.playableGraph.AddClip(myIdleClip);
    pair.playableGraph.Connect(pair.playableAnim, pair.playableMixer, ANIM_CHANNEL, 1.f);
    pair.playableGraph.Connect(pair.playableIdle, pair.playableMixer, IDLE_CHANNEL, 0.f);
}

void SubplotPairedAnimNodeComponent::DestroyPlayGraph(PairData& pair) {
    if (pair.playableGraph.IsValid()) pair.playableGraph.Destroy();
    pair.playableGraph = {};
    pair.playableAnim = pair.playableIdle = pair.playableMixer = {};
}

void SubplotPairedAnimNodeComponent::UpdateBlend(PairData& pair, float t) {
    if (!pair.playableGraph.IsValid()) return;
    float action = 1, idle = 0;
    if (t <= myBlendInTime) {
        action = myBlendInTime > 0 ? Smooth(t / myBlendInTime) : 1.f;
        idle = 1 - action;
    } else {
        // The actions keep their graphs' own time: the clock only says when to blend and restart.
        float length = pair.animClip ? pair.animClip->Length() : 0.f;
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
            if (t > length) {
                myPlayTime = 0;
                myBlendInTime = 0;
                pair.playableAnim.SetTime(0.01);
            }
            break;
        case eAnimEnd::HOLD: break;
        }
    }
    pair.playableMixer.SetInputWeight(ANIM_CHANNEL, action);
    pair.playableMixer.SetInputWeight(IDLE_CHANNEL, idle);
}

void SubplotPairedAnimNodeComponent::StrikeStage() {
    for (PairData* pair : {&myHuman_A, &myHuman_B}) {
        DestroyPlayGraph(*pair);
        if (pair->human) pair->human->GetObject().SetActive(false);
        pair->human = {};
    }
}

void SubplotPairedAnimNodeComponent::SetPairedHuman(PairData& pair, const std::string& id) {
    SetPairBone();
    if (pair.human) pair.human->GetObject().SetActive(false);
    Ref<Subhuman> subhuman = Subhuman::Instance();
    pair.human = subhuman ? subhuman->GetHuman(id) : Ref<Human>{};
    pair.id = id;
    if (pair.human) pair.human->GetObject().SetActive(true);
    // A new A may carry its own partner joint.
    if (&pair == &myHuman_A) SetPairBone();
    SetPositions();
}

anim::ClipPtr SubplotPairedAnimNodeComponent::LoadClip(const std::string& address) {
    return SubplotHumanNodeComponent::LoadClip(address);
}

void SubplotPairedAnimNodeComponent::GetAssetLists() {
    std::string pose = Enums::Name(myIdlePose);
    myIdlesList.clear();
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabel(IDLE_TAG)) {
        myIdlesList.push_back(asset->Address);
        if (asset->HasLabel(pose)) myIdleAddress = asset->Address;
    }
    myAnimationsList.clear();
    for (auto& asset :
         AssetLoader::GetLoadableAssetsByLabels({pose, PAIRED_TAG, HUMAN_TAG, SIDE_A_TAG}, ELabelFilter::AND))
        myAnimationsList.push_back(asset->Address);
}

int SubplotPairedAnimNodeComponent::GetHumanIndex(const std::string& id, std::vector<std::string>* ids) const {
    std::vector<std::string> list{"None"};
    Ref<Subhuman> subhuman = Subhuman::Instance();
    if (subhuman)
        for (const std::string& each : subhuman->GetHumanIds())
            if (each == id || (each != myHuman_A.id && each != myHuman_B.id)) list.push_back(each);
    if (ids) *ids = list;
    if (!subhuman) return 0;
    auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? 0 : int(it - list.begin());
}

void SubplotPairedAnimNodeComponent::PairData::Describe(Type<PairData>& type) {
    type.Streamed("id", &PairData::id).Streamed("animAddress", &PairData::animAddress);
}

void SubplotPairedAnimNodeComponent::Describe(Type<SubplotPairedAnimNodeComponent>& type) {
    using C = SubplotPairedAnimNodeComponent;
    type.Streamed("myHuman_A", &C::myHuman_A)
        .Streamed("myHuman_B", &C::myHuman_B)
        .Streamed("myIdleAddress", &C::myIdleAddress)
        .Streamed("myPosition_A", &C::myPosition_A)
        .Streamed("myRotation_A", &C::myRotation_A)
        .Streamed("myAnimEnd", &C::myAnimEnd)
        .Streamed("myBlendOutTime", &C::myBlendOutTime)
        .Streamed("myBlendInTime", &C::myBlendInTime)
        .Streamed("myPlaybackSpeed", &C::myPlaybackSpeed)
        .Streamed("myPlaybackOffset", &C::myPlaybackOffset)
        .Streamed("myIdlePose", &C::myIdlePose);
}

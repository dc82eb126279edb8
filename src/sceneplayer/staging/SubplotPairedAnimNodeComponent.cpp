/*
 * Plays a matched pair of animations on two characters and holds B to a bone of A. BeginComponent
 * finds the characters, the bone and the clips, then starts one playback for each character with
 * its own clip and the shared idle. UpdateComponent drives both blends from one clock, myPlayTime.
 * A stands at the stored place and B copies the bone's pose, so A is placed first every time.
 */
#include "sceneplayer/staging/SubplotPairedAnimNodeComponent.h"

#include "character/human/Human.h"
#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/flow/Node.h"

#include <algorithm>

void SubplotPairedAnimNodeComponent::OnDestroy() {
    myHuman_A.playback.Stop();
    myHuman_B.playback.Stop();
}

void SubplotPairedAnimNodeComponent::LateUpdate() {
    // The bone moves with A's animation, so B is placed again here, after the updates. The test is
    // on A's playback and not on the node, so B follows for as long as that playback is valid.
    if (myHuman_A.playback.IsValid()) SetPositions();
}

void SubplotPairedAnimNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    // BeginComponent looks these three clips up without waiting, so they are requested ahead of
    // it.
    LoadClips({myIdleAddress, myHuman_A.animAddress, myHuman_B.animAddress}).Detach();
}

void SubplotPairedAnimNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    for (PairData* pair : {&myHuman_A, &myHuman_B}) {
        // Shown directly, not checked out: a pair keeps its hair and springs in motion.
        pair->human = Subhuman::Find(pair->id);
        if (pair->human) pair->human->GetObject().SetActive(true);
    }
    // Set before DoAnimation, which hands this time to both playbacks. The bone search below
    // likewise needs A's character, found in the loop above.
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
    // The clock steps after the blends, so the first update still works at myPlaybackOffset. At a
    // speed of 2, a frame of 0.02 seconds moves it on by 0.04.
    myPlayTime += Clock::DeltaTime() * myPlaybackSpeed;
}

void SubplotPairedAnimNodeComponent::SetPairBone() {
    if (!myHuman_A.human) return;
    if (Ref<Object> bone = Utils::FindChild(myHuman_A.human->GetObject(), PAIR_BONE, true, true)) myPairBone = bone;
}

void SubplotPairedAnimNodeComponent::SetPositions() {
    if (!myHuman_A.human) return;
    // A goes first because the bone hangs under it: reading the bone earlier would give B the pose
    // from A's former place. Without a bone B stays where it is.
    myHuman_A.human->GetObject().SetPositionAndRotation(myPosition_A, math::SafeRotation(myRotation_A));
    if (myHuman_B.human && myPairBone)
        myHuman_B.human->GetObject().SetPositionAndRotation(myPairBone->Position(), myPairBone->Rotation());
}

void SubplotPairedAnimNodeComponent::DoAnimation(PairData& pair) {
    // A playback needs the character, its own clip and the idle; if one is missing, the character
    // is still shown and placed but not animated here.
    if (!pair.human || !pair.animClip || !myIdleClip) return;
    Ref<anim::Animator> animator = pair.human->GetObject().GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    // An animator under an inactive object fails this test, which is why BeginComponent shows the
    // characters before it starts them.
    if (animator->IsActiveAndEnabled())
        pair.playback.Start("PairedHuman", animator, pair.animClip, myIdleClip, myPlayTime);
}

void SubplotPairedAnimNodeComponent::UpdateBlend(PairData& pair, float t) {
    // The actions keep their graphs' own time: the clock only says when to blend and restart.
    if (pair.playback.Blend(t, myAnimEnd, myBlendInTime, myBlendOutTime) != ePhase::LOOPED) return;
    // Reached only when the playback reports a loop. The shared clock returns to zero, and the
    // blend-in time is cleared so that the next round does not blend in from the idle again.
    myPlayTime = 0;
    myBlendInTime = 0;
    pair.playback.Action().SetTime(0.01);
}

// Stops both playbacks, then hides and lets go of the characters. With the references empty,
// SetPositions and DoAnimation return early until characters are found again.
void SubplotPairedAnimNodeComponent::StrikeStage() {
    for (PairData* pair : {&myHuman_A, &myHuman_B}) {
        pair->playback.Stop();
        if (pair->human) pair->human->GetObject().SetActive(false);
        pair->human = {};
    }
}

void SubplotPairedAnimNodeComponent::SetPairedHuman(PairData& pair, const std::string& id) {
    SetPairBone();
    // The old character is hidden before the new one is shown; in the opposite order, choosing the
    // same character again would leave it hidden.
    if (pair.human) pair.human->GetObject().SetActive(false);
    pair.human = Subhuman::Find(id);
    pair.id = id;
    if (pair.human) pair.human->GetObject().SetActive(true);
    // A new A may carry its own partner joint.
    if (&pair == &myHuman_A) SetPairBone();
    SetPositions();
}

void SubplotPairedAnimNodeComponent::GetAssetLists() {
    std::string pose = Enums::Name(myIdlePose);
    myIdlesList.clear();
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabel(IDLE_TAG)) {
        myIdlesList.push_back(asset->Address);
        // The pose's name doubles as a catalogue label. If several idles carry it the last one
        // wins, and if none does myIdleAddress keeps its value.
        if (asset->HasLabel(pose)) myIdleAddress = asset->Address;
    }
    myAnimationsList.clear();
    // An animation must carry all four labels, so only side A's clips for the current pose are
    // listed.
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
    // An id that is not in the list falls back to 0, the entry "None".
    return it == list.end() ? 0 : int(it - list.begin());
}

void SubplotPairedAnimNodeComponent::PairData::Describe(Type<PairData>& type) {
    // Only the two names are streamed; the character and clip are looked up from them when the
    // node begins.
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

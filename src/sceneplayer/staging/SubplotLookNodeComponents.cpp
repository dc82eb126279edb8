/*
 * Changes how a character looks while a node runs, by make-up, by clothes or by copying another
 * character's look. Each BeginComponent finds its characters, starts a detached task that applies
 * the change, and relies on that task to raise a done flag; if a character is absent it logs this
 * and raises the flag itself. Make-up and clothes share the base's myOutfit, built once from the
 * fields and known to the character as OUTFIT_ID. Authoring goes through Preview instead, which
 * edits that same outfit, applies it and leaves the done flags alone.
 */
#include "sceneplayer/staging/SubplotLookNodeComponents.h"

#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/flow/Node.h"

namespace {

/// A node whose character is not in the scene would wait for ever: it says so and lets the story go on.
void Missing(const char* component, const std::string& id) {
    // Only logs; letting the story go on is up to the caller, which raises its done flag before it
    // returns.
    Log::Error(component, "BeginComponent", "there is no character '{}' in this scene", id);
}

} // namespace

void SubplotOutfitBase::Write(OutfitArchive& outfit, void (OutfitArchive::*set)(std::string),
                              const std::string& address) {
    // An empty address means no call at all, so the slot keeps what it held before.
    if (!address.empty()) (outfit.*set)(address);
}

void SubplotOutfitBase::RestoreOutfit(const std::string& humanId) {
    Ref<Human> human = Subhuman::Find(humanId);
    if (!human) return;
    // The node's outfit is taken off the character before the reset starts; the reset itself is
    // detached and may finish after this returns.
    human->RemoveOutfit(OUTFIT_ID);
    human->ResetOutfit().Detach();
}

void SubplotOutfitBase::OnDelete() {
    SubplotComponents::OnDelete();
    RestoreOutfit(HumanId());
}

void SubplotOutfitBase::PreviewSlot(const std::string& humanId, void (OutfitArchive::*set)(std::string),
                                    const std::string& address) {
    Preview(humanId, [&](OutfitArchive& outfit) { Write(outfit, set, address); });
}

void SubplotOutfitBase::Preview(const std::string& humanId, const std::function<void(OutfitArchive&)>& write) {
    Ref<Human> human = Subhuman::Find(humanId);
    if (!human) return;
    // BuildOutfit keeps an outfit that already exists, so previews add up: a top tried first is
    // still on when a hat is tried next.
    BuildOutfit();
    // Runs before Preview returns, which is why the callers' lambdas may capture their arguments
    // by reference.
    write(*myOutfit);
    // Applied by its id, so the character must hold this very outfit under it.
    human->AddOutfit(myOutfit);
    human->ApplyOutfit(std::string(OUTFIT_ID)).Detach();
}

// ---------------------------------------------------------------- make-up

void SubplotMakeupNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotOutfitBase::BeginComponent(graph);
    if (!Subhuman::Find(myHumanId)) {
        Missing("SubplotMakeupNodeComponent", myHumanId);
        // Raised by hand, as the task that otherwise raises it is not started on this path.
        mybMakeupApplied = true;
        return;
    }
    SetOutfit(SelfRef().As<SubplotMakeupNodeComponent>(), myHumanId).Detach();
}

// Takes its arguments by value because it runs detached: a reference to the caller's string could
// dangle after the first wait, whereas the coroutine keeps its own copies.
Task<> SubplotMakeupNodeComponent::SetOutfit(Ref<SubplotMakeupNodeComponent> self, std::string humanId) {
    Ref<Human> human = Subhuman::Find(humanId);
    if (!human) co_return;
    self->BuildOutfit();
    self->mybMakeupApplied = false;
    // A local share of the outfit keeps it alive through the wait, even if the component goes away
    // meanwhile.
    std::shared_ptr<OutfitArchive> outfit = self->myOutfit;
    try {
        co_await human->ApplyOutfit(outfit);
    } catch (const TaskCancelled&) {
        // Caught ahead of the general handler, so a cancelled task ends as cancelled and leaves
        // the flag down. Any other standard exception is logged and falls through to the flag, so
        // a failed make-up does not hold up the story.
        throw;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, e.what());
    }
    // Tested again because the component may have been destroyed during the wait.
    if (self) self->mybMakeupApplied = true;
}

void SubplotMakeupNodeComponent::BuildOutfit() {
    // A second call returns at once, so changes that Preview wrote into the outfit are not
    // overwritten from the fields.
    if (myOutfit) return;
    // Every make-up slot as its field says, an empty field as an empty address; the character skips an
    // empty slot, and the scripts write a kind they leave alone as its no-change address.
    auto outfit = std::make_shared<OutfitArchive>();
    outfit->Init(OUTFIT_ID, true);
    outfit->SetEyelashes(myEyelashesId);
    outfit->SetEyelashColor(myEyelashColorId);
    outfit->SetBlush(myBlushId);
    outfit->SetBlushColor(myBlushColor);
    outfit->SetBlushStrength(myBlushStrength);
    outfit->SetEyeliner(myEyelinerId);
    outfit->SetEyelinerColor(myEyelinerColor);
    outfit->SetEyelinerStrength(myEyelinerStrength);
    outfit->SetEyeshadow(myEyeshadowId);
    outfit->SetEyeshadowColor(myEyeshadowColor);
    outfit->SetEyeshadowStrength(myEyeshadowStrength);
    outfit->SetLipstick(myLipstickId);
    outfit->SetLipstickColor(myLipstickColor);
    outfit->SetLipstickStrength(myLipstickStrength);
    // Stored only when filled: a throw on the way leaves myOutfit empty, and the next call builds
    // it anew.
    myOutfit = outfit;
}

void SubplotMakeupNodeComponent::PreviewLayer(const std::string& humanId, TextSlot layer, const std::string& address,
                                              TextSlot colorSlot, const std::string& color, StrengthSlot strengthSlot,
                                              float strength) {
    // Unlike Write, this passes an empty address or colour on to the slot. Only the outfit
    // changes; the component's own fields, which Describe streams, stay as they are.
    Preview(humanId, [&](OutfitArchive& outfit) {
        (outfit.*layer)(address);
        (outfit.*colorSlot)(color);
        // Eyelashes have no strength, so SetEyelashes passes no strength slot and this pointer is
        // null for them.
        if (strengthSlot) (outfit.*strengthSlot)(strength);
    });
}

void SubplotMakeupNodeComponent::SetEyelashes(const std::string& humanId, const std::string& eyelashes,
                                              const std::string& color) {
    PreviewLayer(humanId, &OutfitArchive::SetEyelashes, eyelashes, &OutfitArchive::SetEyelashColor, color);
}

void SubplotMakeupNodeComponent::SetBlush(const std::string& humanId, const std::string& blush,
                                          const std::string& color, float strength) {
    PreviewLayer(humanId, &OutfitArchive::SetBlush, blush, &OutfitArchive::SetBlushColor, color,
                 &OutfitArchive::SetBlushStrength, strength);
}

void SubplotMakeupNodeComponent::SetEyeshadow(const std::string& humanId, const std::string& eyeshadow,
                                              const std::string& color, float strength) {
    PreviewLayer(humanId, &OutfitArchive::SetEyeshadow, eyeshadow, &OutfitArchive::SetEyeshadowColor, color,
                 &OutfitArchive::SetEyeshadowStrength, strength);
}

void SubplotMakeupNodeComponent::SetEyeliner(const std::string& humanId, const std::string& eyeliner,
                                             const std::string& color, float strength) {
    PreviewLayer(humanId, &OutfitArchive::SetEyeliner, eyeliner, &OutfitArchive::SetEyelinerColor, color,
                 &OutfitArchive::SetEyelinerStrength, strength);
}

void SubplotMakeupNodeComponent::SetLipstick(const std::string& humanId, const std::string& lipstick,
                                             const std::string& color, float strength) {
    PreviewLayer(humanId, &OutfitArchive::SetLipstick, lipstick, &OutfitArchive::SetLipstickColor, color,
                 &OutfitArchive::SetLipstickStrength, strength);
}

void SubplotMakeupNodeComponent::Describe(Type<SubplotMakeupNodeComponent>& type) {
    using C = SubplotMakeupNodeComponent;
    // The outfit and the done flag are not streamed: a component read back builds its outfit from
    // these fields on first use.
    type.Streamed("myHumanId", &C::myHumanId)
        .Streamed("myEyelashesId", &C::myEyelashesId)
        .Streamed("myEyelashColorId", &C::myEyelashColorId)
        .Streamed("myBlushId", &C::myBlushId)
        .Streamed("myBlushColor", &C::myBlushColor)
        .Streamed("myBlushStrength", &C::myBlushStrength)
        .Streamed("myEyeshadowId", &C::myEyeshadowId)
        .Streamed("myEyeshadowColor", &C::myEyeshadowColor)
        .Streamed("myEyeshadowStrength", &C::myEyeshadowStrength)
        .Streamed("myEyelinerId", &C::myEyelinerId)
        .Streamed("myEyelinerColor", &C::myEyelinerColor)
        .Streamed("myEyelinerStrength", &C::myEyelinerStrength)
        .Streamed("myLipstickId", &C::myLipstickId)
        .Streamed("myLipstickColor", &C::myLipstickColor)
        .Streamed("myLipstickStrength", &C::myLipstickStrength);
}

// ---------------------------------------------------------------- outfit

void SubplotOutfitNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotOutfitBase::BeginComponent(graph);
    Ref<Human> human = Subhuman::Find(myHumanId);
    if (!human) {
        Missing("SubplotOutfitNodeComponent", myHumanId);
        mybOutfitApplied = true;
        return;
    }
    // What was worn before this node, for a later rating that asks for the previous outfit.
    human->RememberActiveOutfit();
    // Started only after the worn outfit is remembered; in the other order the node's own outfit
    // could be taken for the previous one.
    SetOutfit(SelfRef().As<SubplotOutfitNodeComponent>(), myHumanId).Detach();
}

Task<> SubplotOutfitNodeComponent::SetOutfit(Ref<SubplotOutfitNodeComponent> self, std::string humanId) {
    Ref<Human> human = Subhuman::Find(humanId);
    if (!human) co_return;
    self->BuildOutfit();
    // Added before the wait because the outfit is applied by id below, while the make-up task
    // hands over the outfit itself.
    human->AddOutfit(self->myOutfit);
    self->mybOutfitApplied = false;
    try {
        co_await human->ApplyOutfit(std::string(OUTFIT_ID));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        // The failure is logged as an error, yet the flag still goes up, so the node does not wait
        // on clothes that could not be applied.
        Log::Error("SubplotOutfitNodeComponent", "SetOutfit", "{}", e.what());
    }
    if (self) self->mybOutfitApplied = true;
}

void SubplotOutfitNodeComponent::BuildOutfit() {
    if (myOutfit) return;
    auto outfit = std::make_shared<OutfitArchive>();
    outfit->Init(OUTFIT_ID, true);
    // Write skips empty fields here, whereas the make-up sets every slot. With only myHatId
    // filled, SetHat is the single setter called and the other slots stay as Init left them.
    Write(*outfit, &OutfitArchive::SetTop, myTopId);
    Write(*outfit, &OutfitArchive::SetOnePiece, myOnePieceId);
    Write(*outfit, &OutfitArchive::SetBottom, myBottomId);
    Write(*outfit, &OutfitArchive::SetShoes, myShoesId);
    Write(*outfit, &OutfitArchive::SetGlasses, myGlassesId);
    Write(*outfit, &OutfitArchive::SetHat, myHatId);
    myOutfit = outfit;
}

void SubplotOutfitNodeComponent::DropOnePiece(const std::string& slot, const char* noChange) {
    // The slot is read back from the outfit, so an empty address is judged by what the slot
    // already holds. A slot of "TopNoChange" keeps the one-piece; any other top takes it off.
    if (slot == noChange) return;
    // Needs a built myOutfit, which Preview ensures before it runs the lambda. The field is
    // changed along with the outfit, so the streamed setting matches what the preview shows.
    myOutfit->SetOnePiece(HumanConfig::ONEPIECE_NONE);
    myOnePieceId = HumanConfig::ONEPIECE_NONE;
}

void SubplotOutfitNodeComponent::SetTop(const std::string& humanId, const std::string& address) {
    Preview(humanId, [&](OutfitArchive& outfit) {
        Write(outfit, &OutfitArchive::SetTop, address);
        // Must follow the Write, since the decision rests on the top just set.
        DropOnePiece(outfit.Top(), "TopNoChange");
    });
}

void SubplotOutfitNodeComponent::SetOnePiece(const std::string& humanId, const std::string& address) {
    // Works one way only: choosing a one-piece leaves the top and bottom slots untouched, while a
    // top or bottom removes the one-piece.
    PreviewSlot(humanId, &OutfitArchive::SetOnePiece, address);
}

void SubplotOutfitNodeComponent::SetBottom(const std::string& humanId, const std::string& address) {
    Preview(humanId, [&](OutfitArchive& outfit) {
        Write(outfit, &OutfitArchive::SetBottom, address);
        // Same rule as for the top, with the bottom's own no-change address.
        DropOnePiece(outfit.Bottom(), "BottomNoChange");
    });
}

void SubplotOutfitNodeComponent::SetShoes(const std::string& humanId, const std::string& address) {
    PreviewSlot(humanId, &OutfitArchive::SetShoes, address);
}

void SubplotOutfitNodeComponent::SetGlasses(const std::string& humanId, const std::string& address) {
    PreviewSlot(humanId, &OutfitArchive::SetGlasses, address);
}

void SubplotOutfitNodeComponent::SetHat(const std::string& humanId, const std::string& address) {
    PreviewSlot(humanId, &OutfitArchive::SetHat, address);
}

void SubplotOutfitNodeComponent::Describe(Type<SubplotOutfitNodeComponent>& type) {
    using C = SubplotOutfitNodeComponent;
    type.Streamed("myHumanId", &C::myHumanId)
        .Streamed("myTopId", &C::myTopId)
        .Streamed("myOnePieceId", &C::myOnePieceId)
        .Streamed("myBottomId", &C::myBottomId)
        .Streamed("myShoesId", &C::myShoesId)
        .Streamed("myGlassesId", &C::myGlassesId)
        .Streamed("myHatId", &C::myHatId);
}

// ---------------------------------------------------------------- copy look

void SubplotCopyLookNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    if (!Subhuman::Find(mySrcHumanId) || !Subhuman::Find(myDstHumanId)) {
        // Names the character that is absent: the destination if the source is found, otherwise
        // the source, which is also the one named when both are absent.
        Missing("SubplotCopyLookNodeComponent", Subhuman::Find(mySrcHumanId) ? myDstHumanId : mySrcHumanId);
        mybCopyComplete = true;
        return;
    }
    CopyLook(SelfRef().As<SubplotCopyLookNodeComponent>()).Detach();
}

Task<> SubplotCopyLookNodeComponent::CopyLook(Ref<SubplotCopyLookNodeComponent> self) {
    if (!Subhuman::Instance()) co_return;
    // Both ids are read before the wait, so changing them while the copy runs does not redirect
    // it.
    Ref<Human> source = Subhuman::Find(self->mySrcHumanId), destination = Subhuman::Find(self->myDstHumanId);
    if (!source || !destination) co_return;
    std::shared_ptr<HumanConfig> look = source->GetActiveConfigCopy();
    self->mybCopyComplete = false;
    try {
        co_await destination->Modify(look);
    } catch (const TaskCancelled&) {
        // As with the outfits, cancelling leaves the flag down, while another standard exception
        // is logged and the flag goes up.
        throw;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, e.what());
    }
    // The component may be gone after the wait, and then there is no flag left to raise.
    if (self) self->mybCopyComplete = true;
}

void SubplotCopyLookNodeComponent::Describe(Type<SubplotCopyLookNodeComponent>& type) {
    // The two ids are all that is streamed; the look itself is taken from the source each time the
    // node begins.
    type.Streamed("mySrcHumanId", &SubplotCopyLookNodeComponent::mySrcHumanId)
        .Streamed("myDstHumanId", &SubplotCopyLookNodeComponent::myDstHumanId);
}

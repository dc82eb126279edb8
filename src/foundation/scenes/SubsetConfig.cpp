/*
 * Keeps the outfits a scene starts with: it normalises a single outfit and looks up, adds,
 * replaces and removes the lovers' entries by id. The lover list may hold null entries, which the
 * id functions pass over. Adding and replacing append at the end, so an index is only good until
 * the list changes.
 */
#include "foundation/scenes/SubsetConfig.h"

#include "engine/core/Errors.h"

#include <algorithm>

// Empty slots must be filled first, since an empty top would otherwise differ from "TopNoChange"
// and strip the one piece. With top A, no bottom and one piece B, the bottom becomes
// "BottomNoChange" and the one piece "OnePieceNone". With B alone, B stays and top and bottom are
// kept.
SubsetConfig::SceneOutfit SubsetConfig::SceneOutfit::MakeValid(SceneOutfit o) {
    // The hat is left as it is: scene outfits never dress a hat.
    for (auto [slot, keep] : {std::pair{&SceneOutfit::Top, "TopNoChange"},
                              {&SceneOutfit::Bottom, "BottomNoChange"},
                              {&SceneOutfit::OnePiece, "OnePieceNoChange"},
                              {&SceneOutfit::Shoes, "ShoesNoChange"},
                              {&SceneOutfit::Glasses, "GlassesNoChange"}})
        if ((o.*slot).empty()) o.*slot = keep;
    if (o.Top != "TopNoChange") o.OnePiece = "OnePieceNone";
    if (o.Bottom != "BottomNoChange") o.OnePiece = "OnePieceNone";
    if (o.OnePiece != "OnePieceNone" && o.OnePiece != "OnePieceNoChange") {
        o.Top = "TopNoChange";
        o.Bottom = "BottomNoChange";
    }
    return o;
}

SubsetConfig::SceneOutfit SubsetConfig::SceneOutfit::NoChange(std::string id) {
    SceneOutfit o;
    o.Id = std::move(id);
    o.Top = "TopNoChange";
    o.Bottom = "BottomNoChange";
    o.OnePiece = "OnePieceNoChange";
    o.Shoes = "ShoesNoChange";
    o.Glasses = "GlassesNoChange";
    o.Hat = "HatNoChange";
    return o;
}

void SubsetConfig::SceneOutfit::Describe(Type<SceneOutfit>& type) {
    type.Streamed("Id", &SceneOutfit::Id)
        .Streamed("Top", &SceneOutfit::Top)
        .Streamed("Bottom", &SceneOutfit::Bottom)
        .Streamed("OnePiece", &SceneOutfit::OnePiece)
        .Streamed("Shoes", &SceneOutfit::Shoes)
        .Streamed("Glasses", &SceneOutfit::Glasses)
        .Streamed("Hat", &SceneOutfit::Hat);
}

SubsetConfig::SceneOutfit SubsetConfig::GetLoverOutfit(int index) const {
    // A null entry inside the list gives the same empty outfit as an index outside it.
    if (index < 0 || index >= LoverCount() || !LoverSceneOutfit[size_t(index)]) return {};
    return *LoverSceneOutfit[size_t(index)];
}

// The scan goes on after the first match so that a second entry with the same id is noticed.
SubsetConfig::SceneOutfit SubsetConfig::GetLoverOutfit(const std::string& id) const {
    const SceneOutfit* found = nullptr;
    for (auto& o : LoverSceneOutfit) {
        if (!o || o->Id != id) continue;
        if (found) throw ArgumentError("more than one lover outfit has the id " + id);
        found = o.get();
    }
    if (!found) throw ArgumentError("no lover outfit has the id " + id);
    return *found;
}

// An existing entry keeps its clothes; only a new id gets an outfit that changes nothing.
void SubsetConfig::AddLover(const std::string& id) {
    for (auto& o : LoverSceneOutfit)
        if (o && o->Id == id) return;
    LoverSceneOutfit.push_back(std::make_shared<SceneOutfit>(SceneOutfit::NoChange(id)));
}

// Removing first prevents duplicates, but a replaced lover moves to the end. The outfit is stored
// with its own Id, which later lookups match, so it must equal the id given here.
void SubsetConfig::SetLoverOutfit(const std::string& id, const SceneOutfit& outfit) {
    RemoveLover(id);
    LoverSceneOutfit.push_back(std::make_shared<SceneOutfit>(outfit));
}

void SubsetConfig::RemoveLover(const std::string& id) {
    // Erases each entry with this id, duplicates included; an unknown id changes nothing.
    std::erase_if(LoverSceneOutfit, [&](const std::shared_ptr<SceneOutfit>& o) { return o && o->Id == id; });
}

void SubsetConfig::Describe(Type<SubsetConfig>& type) {
    type.Streamed("SetName", &SubsetConfig::SetName)
        .Streamed("LoadingScreen", &SubsetConfig::LoadingScreen)
        .Streamed("TimeOfDay", &SubsetConfig::TimeOfDay)
        .Streamed("Weather", &SubsetConfig::Weather)
        .Streamed("PlayerOutfit", &SubsetConfig::PlayerOutfit)
        .Streamed("PlayerSceneOutfit", &SubsetConfig::PlayerSceneOutfit)
        .Streamed("LoverSceneOutfit", &SubsetConfig::LoverSceneOutfit);
}

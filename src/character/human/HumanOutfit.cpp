/*
 * Lays a starting outfit over the human's records without loading or rendering anything. A scene's
 * clothes are first turned into an outfit and then take the same path. The active config must
 * exist before an outfit can become active, while the cached one is updated only if present.
 */
#include "character/human/Human.h"

#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"

void Human::ApplyInitialOutfit(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit) {
        Log::Error("Human", "ApplyInitialOutfit", "outfitArchive is null");
        return;
    }
    // An id that is already registered keeps its object in the registry, even when a different
    // object with that id is passed in and becomes active.
    if (!myOutfits.contains(outfit->ArchiveId())) AddOutfit(outfit);
    if (!myActiveHumanConfig) {
        Log::Error("Human", "ApplyInitialOutfit", "active human config has not been initialized yet!");
        return;
    }
    myActiveOutfit = outfit;
    if (myCachedHumanConfig) myCachedHumanConfig->OverrideFromOutfit(*outfit);
    myActiveHumanConfig->OverrideFromOutfit(*outfit);
}

void Human::ApplySceneOutfit(const SubsetConfig::SceneOutfit& sceneOutfit) {
    auto outfit = std::make_shared<OutfitArchive>();
    static_cast<Archive&>(*outfit).Init(sceneOutfit.Id);
    SubsetConfig::SceneOutfit valid = SubsetConfig::SceneOutfit::MakeValid(sceneOutfit);
    if (!valid.Top.empty()) outfit->SetTop(valid.Top);
    if (!valid.Bottom.empty()) outfit->SetBottom(valid.Bottom);
    if (!valid.OnePiece.empty()) outfit->SetOnePiece(valid.OnePiece);
    if (!valid.Shoes.empty()) outfit->SetShoes(valid.Shoes);
    if (!valid.Glasses.empty()) outfit->SetGlasses(valid.Glasses);
    ApplyInitialOutfit(outfit);
}

void Human::RememberActiveOutfit() {
    // Without a record the values remembered earlier stay.
    if (!myActiveHumanConfig) return;
    myLastOnePiece = myActiveHumanConfig->OnePiece;
    myLastTop = myActiveHumanConfig->Top;
    myLastBottom = myActiveHumanConfig->Bottom;
    myLastShoes = myActiveHumanConfig->Shoes;
}

#pragma once
// The closet against the generated catalogue: the player built from a saved record, held by the
// shared character holder that the outfit controller dresses.

#include "character/RigFixture.h"
#include "character/human/HumanAsset.h"
#include "character/items/ClothingItem.h"
#include "customization/closet/ClosetOutfitController.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/OutfitArchive.h"

#include <memory>

class ClosetTest : public CatalogueRigTest {
protected:
    std::shared_ptr<HumanAsset> myHumanAsset = std::make_shared<HumanAsset>();
    std::shared_ptr<ClosetOutfitController> myController = std::make_shared<ClosetOutfitController>();
    Ref<Human> myPlayer;

    void SetUp() override {
        CatalogueRigTest::SetUp();
        if (!myHasCatalogue) GTEST_SKIP() << "no character files";
        Run(AssetLoader::MakeValid());
        myController->myHuman = myHumanAsset;
    }
    /// The player in the catalogue's default clothes, its record registered as "Player".
    Ref<Human> MakePlayer() {
        myPlayer = Build("Player", [](HumanConfig& c) {
            c.Top = "TShirt01Black";
            c.Bottom = "Jeans01Blue";
            c.OnePiece = "OnePieceNone";
            c.Shoes = "LowTopSneakers01Black";
        });
        if (!myPlayer) return {};
        ArchiveManager::StoreArchive(myPlayer->GetActiveConfigRef());
        myHumanAsset->SetValue(myPlayer);
        return myPlayer;
    }
    void LoadOutfits() { RunLoads(myController->LoadGlobalOutfits()); }
    std::shared_ptr<ClothingItem> ItemOf(const std::string& address) {
        return AssetLoader::GetItem<ClothingItem>(address);
    }
    /// The first catalogue item of a label that the player does not own.
    std::shared_ptr<ClothingItem> Locked(const char* label) {
        for (auto& item : AssetLoader::GetItemsByLabel(label))
            if (auto c = std::dynamic_pointer_cast<ClothingItem>(item); c && !c->IsUnlocked() && !c->IsNone) return c;
        return nullptr;
    }
    const HumanConfig& Worn() const { return *myPlayer->GetActiveConfigRef(); }
};

/*
 * Decides whether an item is free to wear and registers its per-gender addresses under their
 * content keys.
 */
#include "character/items/EquippableItem.h"

#include "menus/BuildSettings.h"

bool EquippableItem::IsUnlocked() const {
    // The build settings are read only when neither item flag holds, and must exist by then.
    return DefaultItem || IsNoChange || BuildSettings::Settings()->UnlockAllItems;
}

void EquippableItem::Describe(Type<EquippableItem>& t) {
    t.Streamed("DefaultItem", &EquippableItem::DefaultItem)
        .Streamed("AssetAddressFemale", &EquippableItem::AssetAddressFemale)
        .Streamed("AssetAddressMale", &EquippableItem::AssetAddressMale)
        .Streamed("MeshHideTextureFemale", &EquippableItem::MeshHideTextureFemale)
        .Streamed("MeshHideTextureMale", &EquippableItem::MeshHideTextureMale);
}

// How well a character's clothes suit a style: each worn piece of that style adds its own rating
// (1 to 5), and the sum is brought back to the 0 to 5 scale of one piece.

#include "character/human/Human.h"
#include "character/items/ClothingItem.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"

namespace {

constexpr const char* ONE_PIECE_NO_CHANGE = "OnePieceNoChange";
constexpr const char* ONE_PIECE_NONE = "OnePieceNone";

int Rating(const std::string& address, ItemProp::STYLES style) {
    auto item = address.empty() ? nullptr : AssetLoader::GetItem<ClothingItem>(address);
    return item && item->Style == style ? item->StyleRating() : 0;
}

/// A one piece counts twice; the sum of three shares is rounded to the nearest whole.
int OnePieceRating(const std::string& onePiece, const std::string& shoes, ItemProp::STYLES style) {
    int sum = 2 * Rating(onePiece, style) + Rating(shoes, style);
    return (sum + 1) / 3;
}

/// Three pieces, rounded up.
int TwoPieceRating(const std::string& top, const std::string& bottom, const std::string& shoes,
                   ItemProp::STYLES style) {
    int sum = Rating(top, style) + Rating(bottom, style) + Rating(shoes, style);
    return (sum + 2) / 3;
}

bool IsOnePiece(const std::string& onePiece) {
    return !onePiece.empty() && onePiece != ONE_PIECE_NO_CHANGE && onePiece != ONE_PIECE_NONE;
}

} // namespace

bool Human::IsWearingOnePiece() const {
    if (!myActiveOutfit || !myActiveHumanConfig) return false;
    const std::string& outfit = myActiveOutfit->OnePiece();
    if (outfit != ONE_PIECE_NO_CHANGE && outfit != ONE_PIECE_NONE) return true;
    return outfit == ONE_PIECE_NO_CHANGE && myActiveHumanConfig->OnePiece != ONE_PIECE_NONE;
}

int Human::GetStyleRating(ItemProp::STYLES style) const {
    if (!myActiveOutfit || !myActiveHumanConfig) return 0;
    const HumanConfig& worn = *myActiveHumanConfig;
    if (IsWearingOnePiece()) return OnePieceRating(worn.OnePiece, worn.Shoes, style);
    return TwoPieceRating(worn.Top, worn.Bottom, worn.Shoes, style);
}

int Human::GetLastOutfitStyleRating(ItemProp::STYLES style) const {
    if (IsOnePiece(myLastOnePiece)) return OnePieceRating(myLastOnePiece, myLastShoes, style);
    return TwoPieceRating(myLastTop, myLastBottom, myLastShoes, style);
}

void Human::RememberActiveOutfit() {
    if (!myActiveHumanConfig) return;
    myLastOnePiece = myActiveHumanConfig->OnePiece;
    myLastTop = myActiveHumanConfig->Top;
    myLastBottom = myActiveHumanConfig->Bottom;
    myLastShoes = myActiveHumanConfig->Shoes;
}

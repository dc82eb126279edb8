/*
 * Stores the character's look and clothing choices in the active human config, without loading a
 * mesh or rendering a texture. Skin, face and hair addresses pass through a catalogue check that
 * swaps an unknown one for the slot's default, while clothing addresses are stored as given unless
 * empty. Without an active config the setters do nothing. Applying an outfit registers it, makes
 * it the active one, lays it over the config and then tells the listeners. The unnamed bool
 * parameters are not read.
 */
#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"

namespace {

/// The address when the catalogue has it, else the fallback after a logged error.
std::string Known(const char* method, const std::string& address, const std::string& fallback) {
    // The look-up only tests for presence; the address is returned exactly as it came. The
    // fallback is returned without a look-up of its own.
    if (AssetLoader::FindItem(address)) return address;
    Log::Error("Human", method, "failed to get item {}, using {}", address, fallback);
    return fallback;
}

} // namespace

Task<> Human::SetSkinTone(std::string skintone, bool) {
    // The check sits inside the condition, so without a record no error is logged either.
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropSkinTone(Known("SetSkinTone", skintone, HumanConfig::DEFAULT_SKINTONE));
    // Nothing is awaited here, so this statement is what makes the function a coroutine and gives
    // the caller a finished task.
    co_return;
}

Task<> Human::SetFreckles(std::string freckles, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropFreckles(Known("SetFreckles", freckles, HumanConfig::DEFAULT_FRECKLES));
    co_return;
}

Task<> Human::SetEyeIrisColor(std::string color, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropEyeIrisColor(Known("SetEyeIrisColor", color, HumanConfig::DEFAULT_EYE_IRIS_COLOR));
    co_return;
}

Task<> Human::SetEyebrows(std::string eyebrows, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropEyebrows(Known("SetEyebrows", eyebrows, HumanConfig::DEFAULT_EYEBROWS));
    co_return;
}

Task<> Human::SetEyebrowColor(std::string color, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropEyebrowColor(Known("SetEyebrowColor", color, HumanConfig::DEFAULT_EYEBROWCOLOR));
    co_return;
}

// Only the style is checked against the catalogue. The three colours are written as given, and an
// empty one keeps the recorded colour, so a call with a style and three empty strings changes the
// style alone.
Task<> Human::SetHair(std::string hair, std::string hairColor, std::string highlightColor, std::string ombreColor,
                      bool) {
    if (!myActiveHumanConfig) co_return;
    myActiveHumanConfig->PropHair(Known("SetHair", hair, HumanConfig::DEFAULT_HAIR));
    if (!hairColor.empty()) myActiveHumanConfig->PropHairColor(hairColor);
    if (!highlightColor.empty()) myActiveHumanConfig->PropHairHighlightColor(highlightColor);
    if (!ombreColor.empty()) myActiveHumanConfig->PropHairOmbreColor(ombreColor);
}

// Unlike the colour passed to SetHair, this one is checked and may be replaced by the default.
Task<> Human::SetHairColor(std::string color, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropHairColor(Known("SetHairColor", color, HumanConfig::DEFAULT_HAIR_COLOR));
    co_return;
}

Task<> Human::SetFacialHair(std::string facialHair, std::string facialHairColor, bool) {
    if (!myActiveHumanConfig) co_return;
    myActiveHumanConfig->PropFacialHair(Known("SetFacialHair", facialHair, HumanConfig::DEFAULT_FACIAL_HAIR));
    // As with hair, an empty colour keeps the recorded one and a given colour is stored unchecked.
    if (!facialHairColor.empty()) myActiveHumanConfig->PropFacialHairColor(facialHairColor);
}

Task<> Human::SetFacialHairColor(std::string color, bool) {
    if (myActiveHumanConfig)
        myActiveHumanConfig->PropFacialHairColor(
            Known("SetFacialHairColor", color, HumanConfig::DEFAULT_FACIAL_HAIR_COLOR));
    co_return;
}

void Human::SetSkinColorBalance(Vec3 balance, bool) {
    // The balance is stored as given, with no range applied, unlike the wrinkle values below.
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinColorBalance(balance);
}

void Human::SetWrinklesEyes(float value, bool) {
    // Values outside 0 to 1 are pulled to the nearer end: 1.4 is stored as 1 and -0.2 as 0.
    if (myActiveHumanConfig) myActiveHumanConfig->PropWrinklesEyes(std::clamp(value, 0.f, 1.f));
}

void Human::SetWrinklesCheeks(float value, bool) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropWrinklesCheeks(std::clamp(value, 0.f, 1.f));
}

void Human::SetWrinklesForehead(float value, bool) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropWrinklesForehead(std::clamp(value, 0.f, 1.f));
}

void Human::SetWrinklesLips(float value, bool) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropWrinklesLips(std::clamp(value, 0.f, 1.f));
}

Task<> Human::ApplyOutfit(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit) {
        Log::Error("Human", "ApplyOutfit", "outfitArchive is null!");
        co_return;
    }
    AddOutfit(outfit);
    // The registry and the active slot share this one object; no copy is made.
    myActiveOutfit = outfit;
    if (myActiveHumanConfig) myActiveHumanConfig->OverrideFromOutfit(*outfit);
    // Comes last, so listeners find the outfit active and the record already updated. It fires
    // even when there is no record.
    OnOutfitApplied.Invoke();
}

std::shared_ptr<OutfitArchive> Human::GetActiveOutfitCopy() const {
    // Callers get a clone, so their edits don't reach the worn outfit; null means no outfit is
    // active.
    return myActiveOutfit ? myActiveOutfit->Clone() : nullptr;
}

Task<> Human::SetTop(std::string address, bool) {
    // An empty address leaves the slot as it is. This holds for the other clothing setters too,
    // and each writes its own slot only.
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropTop(address);
    co_return;
}

Task<> Human::SetBottom(std::string address, bool) {
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropBottom(address);
    co_return;
}

Task<> Human::SetOnePiece(std::string address, bool) {
    // Top and bottom stay in the record when a one-piece is set.
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropOnePiece(address);
    co_return;
}

Task<> Human::SetShoes(std::string address, bool) {
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropShoes(address);
    co_return;
}

Task<> Human::SetHat(std::string address, bool) {
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropHat(address);
    co_return;
}

Task<> Human::SetGlasses(std::string address) {
    if (myActiveHumanConfig && !address.empty()) myActiveHumanConfig->PropGlasses(address);
    co_return;
}

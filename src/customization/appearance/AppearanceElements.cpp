/*
 * Turns catalogue items, colours and two-state choices into clickable cells. The object references
 * are streamed in by name, Awake connects the button, and Init then supplies the item and the
 * callback that a click reports to. The two item cells draw their selection ring on request but
 * keep no selected state, which is left to their owner; the chip remembers its own.
 */
#include "customization/appearance/AppearanceElements.h"

#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/assets/AssetLoader.h"

namespace {

/// "EyeShape03" gives "3", "SkintoneLightMedium" gives "Light Medium": the part after the family name.
std::string ShortName(const std::string& address, const std::vector<std::string>& labels) {
    std::string rest = address;
    // The labels must be lower case to match, and each one is tried on what the previous one left.
    // With the label "eyeshape", "EyeShape03" leaves "03", and the zero loop then makes it "3"; it
    // stops at one character, so "00" becomes "0".
    for (const auto& label : labels)
        if (ToLower(rest.substr(0, label.size())) == label) rest = rest.substr(label.size());
    while (rest.size() > 1 && rest[0] == '0') rest.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A space goes in only where a capital follows a lower-case letter, so "LightMedium" is
        // split and a run of capitals stays whole. The casts matter because std::isupper is
        // undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(rest[i])) &&
            std::islower(static_cast<unsigned char>(rest[i - 1])))
            out += ' ';
        out += rest[i];
    }
    // A label that covers the whole address leaves nothing, and the full address is then shown.
    return out.empty() ? address : out;
}

} // namespace

void HumanFeatureElement::Describe(Type<HumanFeatureElement>& type) {
    type.Streamed("myButton", &HumanFeatureElement::myButton)
        .Streamed("myItemIconImage", &HumanFeatureElement::myItemIconImage)
        .Streamed("myOutlineObject", &HumanFeatureElement::myOutlineObject)
        .Streamed("myCaption", &HumanFeatureElement::myCaption);
}

void HumanFeatureElement::Awake() {
    if (myButton) myButton->onClick.Add([this] { OnButtonClicked(); });
}

void HumanFeatureElement::Init(std::shared_ptr<LoadableItem> item, Callback onSelected, EHumanPartGender gender) {
    myItem = std::move(item);
    myOnSelected = std::move(onSelected);
    myGender = gender;
    if (myItem) GetObject().SetName(myItem->Address); // a cell is named after its item
    // Item and gender are stored before this call because DisplayIcon reads both. Init does not
    // wait for the icon.
    try {
        DisplayIcon().Detach();
    } catch (const std::exception& e) {
        Log::Error("HumanFeatureElement", "Init", "{}", e.what());
    }
}

Task<> HumanFeatureElement::DisplayIcon() {
    if (!myItem) co_return;
    std::string address = myItem->GetIconAddress(myGender);
    if (myCaption) {
        myCaption->SetText(address.empty() ? ShortName(myItem->Address, myItem->Labels) : "");
        myCaption->GetObject().SetActive(address.empty());
    }
    if (address.empty()) {
        if (myItemIconImage) myItemIconImage->SetEnabled(false);
        co_return;
    }
    try {
        auto sprite = co_await AssetLoader::GetAssetTask<ui::Sprite>(address);
        if (myItemIconImage) {
            myItemIconImage->SetEnabled(true);
            myItemIconImage->SetSprite(sprite);
        }
    } catch (const TaskCancelled&) {
        // Cancellation is passed on instead of being logged as a failed icon, so this clause
        // stands ahead of the general one.
        throw;
    } catch (const std::exception& e) {
        Log::Error("HumanFeatureWidget", "DisplayIcon", "failed to get icon for item {}", myItem->Address);
        Log::Error("HumanFeatureWidget", "DisplayIcon", "{}", e.what());
    }
}

void HumanFeatureElement::SetSelected(bool selected) {
    if (myOutlineObject) myOutlineObject->SetActive(selected);
}

void HumanFeatureElement::OnButtonClicked() {
    if (myOnSelected) myOnSelected(*this);
}

void ColorElement::Describe(Type<ColorElement>& type) {
    type.Streamed("myButton", &ColorElement::myButton)
        .Streamed("myItemIconImage", &ColorElement::myItemIconImage)
        .Streamed("myOutlineObject", &ColorElement::myOutlineObject);
}

void ColorElement::Awake() {
    if (myButton) myButton->onClick.Add([this] { OnButtonClicked(); });
}

void ColorElement::Init(std::shared_ptr<ColorItem> item, Callback onSelected) {
    myItem = std::move(item);
    myOnSelected = std::move(onSelected);
    if (myItem) GetObject().SetName(myItem->Address);
    if (myItem && myItemIconImage) myItemIconImage->SetColor(myItem->Color);
}

void ColorElement::SetSelected(bool selected) {
    if (myOutlineObject) myOutlineObject->SetActive(selected);
}

void ColorElement::OnButtonClicked() {
    if (myOnSelected) myOnSelected(*this);
}

void ChipToggle::Describe(Type<ChipToggle>& type) {
    type.Streamed("myButton", &ChipToggle::myButton)
        .Streamed("myBackgroundImage", &ChipToggle::myBackgroundImage)
        .Streamed("myText", &ChipToggle::myText);
}

// The state is stored even when image or text is missing. Colours are read at this moment, so
// changing them later shows at the next call.
void ChipToggle::SetSelected(bool value) {
    mySelected = value;
    const Colors& colors = value ? mySelectedColors : myUnselectedColors;
    if (myBackgroundImage) myBackgroundImage->SetColor(colors.backgroundColor);
    if (myText) myText->SetColor(colors.textColor);
}

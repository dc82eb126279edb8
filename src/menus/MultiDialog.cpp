/*
 * Fills a dialog from a template, builds its option buttons and turns one press into an answer,
 * and also supplies the pictures for dialogs and loading screens. The message and confirm variants
 * first wait for localized button labels, then pass through Initialize, which sets the texts and
 * hands the options to AddButtons. Each button made there leads to Press, which reports the
 * choice, calls the stored callback and closes the dialog. Picture lookups go through a name table
 * or a cached list of names, with a default screen for unknown loading names.
 */
#include "menus/MultiDialog.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/motion/Tween.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/Theme.h"

// ================================================================================ MultiDialog

Event<const std::string&, const std::string&>& MultiDialog::Decision() {
    // A function-local static gives all dialogs one shared event, created at the first call. A
    // subscriber therefore hears every dialog and tells them apart by the id argument.
    static Event<const std::string&, const std::string&> event;
    return event;
}

// Parameters are taken by value because the coroutine can suspend at the await; references could
// be gone by the time it resumes. The dialog's texts, picture and callback are set only after the
// label has arrived.
Task<> MultiDialog::InitializeMessage(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                                      bool canClose, Callback callback) {
    auto okay = co_await LocalizationManager::GetKeyValue("System", "Okay");
    std::string label = LocalizationManager::GetValue("Okay", {okay});
    std::vector<Option> options;
    // Without canClose the option list stays empty, so no button is made and the callback has no
    // press to trigger it. Here "okay" has id 0, whereas in InitializeConfirm id 0 is "cancel" and
    // "okay" is 1, so a callback shared by both kinds cannot go by the id alone.
    if (canClose) options.push_back({0, "okay", label, ButtonStyle::Highlighted, {}});
    Initialize(std::move(id), std::move(title), std::move(message), std::move(sprite), std::move(callback),
               std::move(options));
}

Task<> MultiDialog::InitializeConfirm(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                                      Callback callback, std::any data) {
    // Both lookups are requested before either is awaited, so the second does not have to wait for
    // the first to be asked for.
    auto cancel = LocalizationManager::GetKeyValue("System", "Cancel");
    auto okay = LocalizationManager::GetKeyValue("System", "Okay");
    auto cancelValue = co_await cancel;
    auto okayValue = co_await okay;
    // Each option holds its own copy of the data, so the callback receives the same value
    // whichever button is pressed.
    std::vector<Option> options = {
        {0, "cancel", LocalizationManager::GetValue("Cancel", {cancelValue}), ButtonStyle::Default, data},
        {1, "okay", LocalizationManager::GetValue("Okay", {okayValue}), ButtonStyle::Highlighted, data}};
    Initialize(std::move(id), std::move(title), std::move(message), std::move(sprite), std::move(callback),
               std::move(options), std::move(data));
}

// Every part is optional: a template may leave a reference unset and that part is skipped. The
// last parameter is unnamed because the callback receives the pressed option's own data; a caller
// that builds its own options puts the data into each of them.
void MultiDialog::Initialize(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                             Callback callback, std::vector<Option> options, std::any) {
    SetId(std::move(id));
    if (myTitle) {
        // Status and update messages come without a title; they should not keep an empty band for one.
        myTitle->GetObject().SetActive(!title.empty());
        myTitle->SetText(std::move(title));
    }
    if (myMessageRow) myMessageRow->SetActive(!message.empty());
    if (myMessage) myMessage->SetText(message);
    if (myImageRow) myImageRow->SetActive(sprite != nullptr);
    if (myImage) myImage->SetSprite(sprite);
    myCallback = std::move(callback);
    if (!options.empty()) AddButtons(options);
}

// The number of options picks the layout: two, as in a confirm dialog, go into the horizontal
// container, three or more into the vertical one. Container and templates are chosen by the same
// flag, so a dialog's buttons share one direction.
void MultiDialog::AddButtons(const std::vector<Option>& options) {
    bool vertical = options.size() >= 3;
    Ref<Object> container = vertical ? myVerticalButtonContainer : myHorizontalButtonContainer;
    if (!container) return;
    for (const Option& option : options) {
        Ref<Object> source;
        switch (option.style) {
        case ButtonStyle::Default:
            source = vertical ? myVerticalDefaultButtonTemplate : myHorizontalDefaultButtonTemplate;
            break;
        case ButtonStyle::Highlighted:
            source = vertical ? myVerticalHighlightedButtonTemplate : myHorizontalHighlightedButtonTemplate;
            break;
        case ButtonStyle::Price:
            source = vertical ? myVerticalPriceButtonTemplate : myHorizontalPriceButtonTemplate;
            break;
        }
        // A style whose template is not set loses just its own button; the remaining options are
        // still built.
        if (!source) continue;
        Ref<Object> made = Object::Instantiate(*source, container);
        // Named after its option, as the driver and the journeys find buttons.
        made->SetName(option.optionName);
        if (auto button = made->GetComponentInChildren<ui::Button>(true))
            // The button may outlive the dialog (destroyed under a pending tap): it then does nothing.
            button->onClick.Add([self = Self<MultiDialog>(), option] {
                if (self) self->Press(option);
            });
        if (auto label = made->FindDeep("ButtonText", true))
            if (auto text = label->GetComponent<ui::Text>()) text->SetText(option.label);
        // A price button needs PriceData in its option and both PriceIcon and PriceText in its
        // template. The throws below are caught within the same iteration, so a failure logs an
        // error and costs this one button.
        if (option.style == ButtonStyle::Price) {
            try {
                // The pointer form of any_cast returns null for an empty or differently typed
                // value instead of throwing, which lets the next line raise a clearer message.
                const auto* price = std::any_cast<PriceData>(&option.data);
                if (!price) throw std::invalid_argument("the option's data is not a currency and an amount");
                auto icon = made->FindDeep("PriceIcon", true);
                auto amount = made->FindDeep("PriceText", true);
                if (!icon || !amount) throw std::invalid_argument("the button has no PriceIcon or PriceText");
                if (auto image = icon->GetComponent<ui::Image>()) image->SetSprite(GetCurrencySprite(price->currency));
                if (auto text = amount->GetComponent<ui::Text>()) text->SetText(std::to_string(price->amount));
            } catch (const std::exception& e) {
                Log::Write(LogLevel::Error,
                           std::string("[MultiDialog] [AddButtons] Failed to create price button: ") + e.what());
                made->SetActive(false);
                continue;
            }
        }
        // The button is activated after its name, label and price are in place, so it does not
        // appear half filled.
        made->SetActive(true);
    }
    container->SetActive(true);
}

void MultiDialog::Press(const Option& option) {
    // One answer per dialog: a second tap while it closes is not another choice.
    if (myPressed) return;
    // Set before anything is invoked, so a subscriber or callback that presses again from inside
    // this call returns at the check above. Nothing resets it, which makes a dialog good for one
    // answer.
    myPressed = true;
    // Subscribers hear the choice before the callback acts on it, and closing comes last, so both
    // run before this call begins to close the dialog.
    Decision().Invoke(Id(), option.optionName);
    if (myCallback) myCallback(option.id, option.data);
    Close();
}

void MultiDialog::ShowPrice(const std::string& price) {
    if (myPriceText) myPriceText->SetText(price);
    if (myPriceRow) myPriceRow->SetActive(!price.empty());
}

// The first matching pair wins, and a currency without an entry gives null, which AddButtons
// passes on to the icon without treating it as an error.
ui::SpritePtr MultiDialog::GetCurrencySprite(Currencies currency) const {
    for (auto& pair : myCurrencySprites)
        if (pair.currency == currency) return pair.sprite;
    return nullptr;
}

void MultiDialog::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    if (mySheet) {
        // The starting scale is set at once so the tween grows from it and not from the template's
        // own size. OutBack overshoots slightly before settling at 1.
        mySheet->SetLocalScale(Vec3(theme::DIALOG_SCALE_FROM));
        ui::Tween::Scale(mySheet, Vec3(1), theme::DIALOG_TIME, ui::Ease::OutBack);
    }
    if (auto group = GetComponent<ui::CanvasGroup>()) {
        group->SetAlpha(0);
        ui::Tween::Fade(group, 1, theme::DIALOG_TIME);
    }
}

// The base class ends the menu first, while the object still exists. Destroying it afterwards
// means a dialog cannot be reopened; each showing needs a new instance.
void MultiDialog::MenuEnd() {
    Menu::MenuEnd();
    Object::Destroy(ObjectRef());
}

// ================================================================================ MsgImages

namespace {
// One table of names and member pointers serves both Load and ByName. A new picture needs a field
// in MsgImages and a row here, and its name must equal the resource's file name.
const std::pair<const char*, ui::SpritePtr MsgImages::*> PICTURES[] = {
    {"store", &MsgImages::store},
    {"gems", &MsgImages::gems},
    {"tickets", &MsgImages::tickets},
    {"boldcharms", &MsgImages::boldcharms},
    {"romanticcharms", &MsgImages::romanticcharms},
    {"empatheticcharms", &MsgImages::empatheticcharms},
    {"brashcharms", &MsgImages::brashcharms},
    {"tokens", &MsgImages::tokens},
    {"warning", &MsgImages::warning},
    {"cloudsync", &MsgImages::cloudsync},
    {"prizebox", &MsgImages::prizebox},
    {"wait", &MsgImages::wait},
};
} // namespace

std::shared_ptr<MsgImages> MsgImages::Load() {
    auto images = std::make_shared<MsgImages>();
    for (const auto& [name, member] : PICTURES)
        (*images).*member = io::Resources::Load<ui::Sprite>(std::string("MsgImages/") + name);
    return images;
}

// The comparison is exact, so "gems" finds its picture while "Gems" gives null.
ui::SpritePtr MsgImages::ByName(const std::string& name) const {
    for (const auto& [key, member] : PICTURES)
        if (name == key) return this->*member;
    return {};
}

// ================================================================================ loading screen

std::vector<std::string> LoadingImages::AllLoadingOptions() {
    // The list is read on the first call and kept for the rest of the run, so later changes to the
    // resource are not seen. The function returns a copy, which callers may alter freely.
    static std::vector<std::string> names = [] {
        std::vector<std::string> out;
        if (auto text = io::Resources::Load<io::TextAsset>("LoadingScreens/_LoadingImages"))
            if (auto json = io::ParseJson(text->text); json && json->contains("myLoadingImages"))
                for (auto& n : (*json)["myLoadingImages"])
                    if (n.is_string()) out.push_back(n.get<std::string>());
        // Covers a missing resource, text that does not parse, a missing key and a list without
        // strings alike: the result has at least one name.
        if (out.empty()) out.push_back("DefaultScreen");
        return out;
    }();
    return names;
}

// The name is checked against the list before it becomes part of a path, so an unlisted name loads
// "DefaultScreen". The empty test matters because the list itself could contain an empty string,
// which would leave only the folder.
ui::SpritePtr LoadingImages::GetLoadingImage(const std::string& name) {
    auto all = AllLoadingOptions();
    bool known = std::find(all.begin(), all.end(), name) != all.end();
    return io::Resources::Load<ui::Sprite>("LoadingScreens/" + (known && !name.empty() ? name : "DefaultScreen"));
}

void LoadingScreen::SetPicture(const std::string& loadingImageName) {
    if (myImage) myImage->SetSprite(LoadingImages::GetLoadingImage(loadingImageName));
}

void LoadingScreen::SetLine(const std::string& text) {
    if (myText) myText->SetText(text);
}

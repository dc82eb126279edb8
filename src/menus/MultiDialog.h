#pragma once
// The one modal dialog of the game: a title, a message, an optional picture and a row or column of
// option buttons. It answers through one callback with the pressed option's id and data, then
// closes and destroys itself. A message without buttons stays until its creator closes it.

#include "engine/ui/drawing/Sprite.h"
#include "menus/Menu.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace ui {
class Text;
class Image;
} // namespace ui

/// The currencies that a price button shows.
enum class Currencies { Gems = 0, Tickets = 1 };

enum class MultiDialogButtonStyle { Default = 0, Highlighted = 1, Price = 2 };

/// One option of a dialog: the id is what the callback receives, the name what analytics reports.
struct MultiDialogOption {
    int id = 0;
    std::string optionName;
    std::string label;
    MultiDialogButtonStyle style = MultiDialogButtonStyle::Default;
    /// For a Price option: a MultiDialog::PriceData.
    std::any data;
};

class MultiDialog : public Menu {
public:
    using ButtonStyle = MultiDialogButtonStyle;
    using Option = MultiDialogOption;
    using Callback = std::function<void(int optionId, const std::any& data)>;

    struct PriceData {
        Currencies currency;
        int amount;
    };
    struct CurrencySpritePair {
        Currencies currency;
        ui::SpritePtr sprite;
    };

    /// Raised at each press, for analytics: (dialog id, option name).
    static Event<const std::string&, const std::string&>& Decision();

    Ref<ui::Text> myTitle;
    Ref<Object> myMessageRow;
    Ref<ui::Text> myMessage;
    Ref<ui::Image> myImage;
    Ref<Object> myImageRow;
    Ref<Object> myHorizontalButtonContainer;
    Ref<Object> myVerticalButtonContainer;
    Ref<Object> myHorizontalDefaultButtonTemplate;
    Ref<Object> myHorizontalHighlightedButtonTemplate;
    Ref<Object> myHorizontalPriceButtonTemplate;
    Ref<Object> myVerticalDefaultButtonTemplate;
    Ref<Object> myVerticalHighlightedButtonTemplate;
    Ref<Object> myVerticalPriceButtonTemplate;
    std::vector<CurrencySpritePair> myCurrencySprites;

    virtual Task<> InitializeMessage(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                                     bool canClose, Callback callback);
    virtual Task<> InitializeConfirm(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                                     Callback callback, std::any data);
    virtual void Initialize(std::string id, std::string title, std::string message, ui::SpritePtr sprite,
                            Callback callback, std::vector<Option> options, std::any data = {});

    ui::SpritePtr GetCurrencySprite(Currencies currency) const;
    /// Opens with the dialog's motion: the sheet grows from 0.92 while the dialog fades in.
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    /// The card that carries the dialog's contents (animated on opening).
    Ref<Object> mySheet;

    /// Presses an option as a tap on its button would.
    void Press(const Option& option);
    /// Shows a price under the message (a gem pack's store price); an empty text hides it.
    void ShowPrice(const std::string& price);
    Ref<Object> myPriceRow;
    Ref<ui::Text> myPriceText;

private:
    void AddButtons(const std::vector<Option>& options);
    Callback myCallback;
    bool myPressed = false;
};

/// The dialogs' pictures, loaded once as the built-in set "MsgImages".
struct MsgImages {
    ui::SpritePtr store, gems, tickets, boldcharms, romanticcharms, empatheticcharms, brashcharms, tokens, warning,
        cloudsync, prizebox, wait;
    /// Loads every picture from "MsgImages/<name>".
    static std::shared_ptr<MsgImages> Load();
    /// A picture by its name ("gems"), as the online side's messages name them; none for another name.
    ui::SpritePtr ByName(const std::string& name) const;
};

/// The loading screen's two elements: a full-screen picture and a line of text.
class LoadingScreen : public Component {
public:
    Ref<ui::Image> myImage;
    Ref<ui::Text> myText;
    void SetPicture(const std::string& loadingImageName);
    void SetLine(const std::string& text);
};

/// The names of the loading pictures that exist, and the picture for a name ("DefaultScreen" when
/// the name is not among them).
class LoadingImages {
public:
    static std::vector<std::string> AllLoadingOptions();
    static std::vector<std::string> Names() { return AllLoadingOptions(); }
    static ui::SpritePtr GetLoadingImage(const std::string& name);
};

/// Registers the dialog, loading-screen and shared widget templates built in code.
void RegisterMenuTemplates();

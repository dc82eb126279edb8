#pragma once
// A single line of editable text. Tapping focuses it (and asks the platform for text input); typed
// text, input-method text and editing keys go to it while focused. A character limit and a content
// filter check every character, counted as characters, not bytes. Setting the text from code raises
// onValueChanged only on a real change; SetTextWithoutNotify never does.

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

#include <functional>
#include <string>

namespace ui {

class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Name, Email, Password };
    /// Answers the character to insert at `position` of `text`, or 0 to refuse it.
    using Filter = std::function<char32_t(const std::u32string& text, size_t position, char32_t c)>;

    Signal<std::string> onValueChanged;
    Signal<std::string> onEndEdit;
    Signal<std::string> onSubmit;

    std::string GetText() const;
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    /// Characters at most; 0 for no limit.
    void SetCharacterLimit(int limit);
    int CharacterLimit() const { return myLimit; }
    void SetContentType(ContentType type);
    void SetFilter(Filter filter) { myFilter = std::move(filter); }

    void SetTextComponent(Ref<Text> text);
    void SetPlaceholder(Ref<Graphic> placeholder);
    void SetCaretColor(Color caret, Color selection);

    bool IsFocused() const { return myFocused; }
    void Focus();
    void Unfocus();
    size_t CaretPosition() const { return myCaret; }
    void SetCaretPosition(size_t p);
    /// Selects from `anchor` to the caret.
    void Select(size_t anchor, size_t caret);
    std::string SelectedText() const;

    /// One frame of keys while focused; the event system calls it.
    void OnUpdateSelected(const KeyboardEvent& keys) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEvent& e) override;
    void Awake() override;
    void Update() override;

private:
    void Insert(std::u32string_view chars);
    void DeleteSelection();
    void Changed(bool notify);
    void Show();
    float CaretX(size_t index) const;

    std::u32string myValue;
    std::string myComposition;
    int myLimit = 0;
    ContentType myType = ContentType::Standard;
    Filter myFilter;
    Ref<Text> myText;
    Ref<Graphic> myPlaceholder;
    Ref<Image> myCaretImage, mySelectionImage;
    Color myCaretColor{1, 1, 1, 1}, mySelectionColor{0.6f, 0.7f, 1, 0.4f};
    size_t myCaret = 0, myAnchor = 0;
    bool myFocused = false;
    float myBlink = 0;
};

} // namespace ui

/*
 * Keeps an editable line of text as UTF-32 with a caret and an anchor, and mirrors it into a Text,
 * a placeholder and two images for caret and selection. Both indices count code points and stay
 * within the text; they are equal when nothing is selected. Being selected in the EventSystem
 * turns focus on, and OnUpdateSelected then applies a batch of keys, typed text and composition
 * text. Changes end in a redraw that rebuilds the visuals from the stored state, while Update only
 * blinks the caret.
 */
#include "engine/ui/controls/InputField.h"

#include "engine/core/Clock.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Input.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"

#include <utf8proc.h>

#include <algorithm>

namespace ui {
namespace {

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetterOrDigit(char32_t c) {
    auto cat = utf8proc_category(utf8proc_int32_t(c));
    // Relies on utf8proc numbering the letter categories consecutively from LU to LO. Combining
    // marks lie outside that span and are refused.
    return (cat >= UTF8PROC_CATEGORY_LU && cat <= UTF8PROC_CATEGORY_LO) || cat == UTF8PROC_CATEGORY_ND;
}

/// The built-in filters by content type.
char32_t TypeFilter(InputField::ContentType type, const std::u32string& text, size_t pos, char32_t c) {
    using T = InputField::ContentType;
    // A result of 0 means refused. Control characters are dropped for every type, so line breaks
    // and tabs in pasted text do not get in.
    if (c < 0x20 || c == 0x7F) return 0;
    switch (type) {
    case T::Standard:
    case T::Password: return c;
    case T::Integer:
        return IsAsciiDigit(c) || (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos) ? c : 0;
    case T::Decimal:
        if (IsAsciiDigit(c)) return c;
        if (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos) return c;
        // The search covers the whole text, not just the part before the caret: with 1.5 in the
        // field, a second point is refused anywhere.
        if (c == U'.' && text.find(U'.') == std::u32string::npos) return c;
        return 0;
    case T::Alphanumeric: return IsLetterOrDigit(c) ? c : 0;
    case T::Name:
        // A separator is refused at the start and right after a space. Typing "anna  lee" with two
        // spaces therefore gives "Anna Lee".
        if (c == U' ' || c == U'\'' || c == U'-') return pos > 0 && text[pos - 1] != U' ' ? c : 0;
        if (!IsLetterOrDigit(c)) return 0;
        // Words start with a capital.
        return pos == 0 || text[pos - 1] == U' ' ? char32_t(utf8proc_toupper(utf8proc_int32_t(c))) : c;
    case T::Email: return c > U' ' && c < 0x7F && c != U'"' && c != U'\\' && c != U'<' && c != U'>' ? c : 0;
    }
    return c;
}

} // namespace

std::string InputField::GetText() const { return utf8::Encode(myValue); }

void InputField::SetText(std::string_view text) {
    std::u32string v = utf8::Decode(text);
    // Cut before comparing, so with a limit of 3 and "abc" in the field, setting "abcd" counts as
    // no change and raises nothing. Text set from code meets the limit but not the filters.
    if (myLimit > 0 && v.size() > size_t(myLimit)) v.resize(size_t(myLimit));
    if (v == myValue) return;
    myValue = std::move(v);
    // Drops any selection and keeps the caret inside text that may have become shorter.
    myCaret = myAnchor = std::min(myCaret, myValue.size());
    Changed(true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    myValue = utf8::Decode(text);
    if (myLimit > 0 && myValue.size() > size_t(myLimit)) myValue.resize(size_t(myLimit));
    myCaret = myAnchor = std::min(myCaret, myValue.size());
    Changed(false);
}

void InputField::SetCharacterLimit(int limit) {
    // Negative limits become 0, which means unlimited. Only a limit that really cuts the text
    // raises onValueChanged.
    myLimit = std::max(0, limit);
    if (myLimit > 0 && myValue.size() > size_t(myLimit)) {
        myValue.resize(size_t(myLimit));
        myCaret = myAnchor = std::min(myCaret, myValue.size());
        Changed(true);
    }
}

void InputField::SetContentType(ContentType type) {
    myType = type;
    Show();
}

void InputField::SetTextComponent(Ref<Text> text) {
    myText = std::move(text);
    Show();
}
void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
    myPlaceholder = std::move(placeholder);
    Show();
}
void InputField::SetCaretColor(Color caret, Color selection) {
    myCaretColor = caret;
    mySelectionColor = selection;
    Show();
}

// Only moves the EventSystem's selection; myFocused itself changes in OnSelect and OnDeselect.
void InputField::Focus() { EventSystem::SetSelected(&GetObject()); }
void InputField::Unfocus() {
    if (EventSystem::Selected() == &GetObject()) EventSystem::SetSelected(nullptr);
}

void InputField::SetCaretPosition(size_t p) {
    myCaret = myAnchor = std::min(p, myValue.size());
    Show();
}

void InputField::Select(size_t anchor, size_t caret) {
    myAnchor = std::min(anchor, myValue.size());
    myCaret = std::min(caret, myValue.size());
    Show();
}

std::string InputField::SelectedText() const {
    size_t a = std::min(myAnchor, myCaret), b = std::max(myAnchor, myCaret);
    return utf8::Encode(std::u32string_view(myValue).substr(a, b - a));
}

void InputField::OnSelect() {
    // A field that takes no input can be selected without gaining focus, and OnUpdateSelected then
    // ignores its keys.
    if (!IsInteractable()) return;
    myFocused = true;
    myCaret = myAnchor = myValue.size();
    myBlink = 0;
    device::Input::StartTextInput();
    Show();
}

void InputField::OnDeselect() {
    // Without this check a field that was selected but never focused would raise onEndEdit. The
    // signal comes last, so listeners already find the field unfocused.
    if (!myFocused) return;
    myFocused = false;
    myComposition.clear();
    device::Input::StopTextInput();
    Show();
    onEndEdit.Invoke(GetText());
}

void InputField::OnPointerClick(PointerEvent&) {
    // A click on a focused field is ignored, which leaves its caret and selection alone.
    if (IsInteractable() && !myFocused) Focus();
}

void InputField::DeleteSelection() {
    size_t a = std::min(myAnchor, myCaret), b = std::max(myAnchor, myCaret);
    myValue.erase(a, b - a);
    myCaret = myAnchor = a;
}

void InputField::Insert(std::u32string_view chars) {
    for (char32_t c : chars) {
        // A full field still accepts a character while something is selected, because the deletion
        // below makes room. With limit 3 and the b of "abc" selected, pasting "xy" gives "axc": x
        // replaces b, then y finds the field full and nothing selected.
        if (myLimit > 0 && myValue.size() >= size_t(myLimit) && myAnchor == myCaret) break;
        char32_t ok = TypeFilter(myType, myValue, std::min(myAnchor, myCaret), c);
        if (ok && myFilter) ok = myFilter(myValue, std::min(myAnchor, myCaret), ok);
        if (!ok) continue;
        // Deleted only once a character has been accepted, so refused input leaves the selection
        // as it was. Later characters find it already gone.
        if (myAnchor != myCaret) DeleteSelection();
        myValue.insert(myValue.begin() + long(myCaret), ok);
        myAnchor = ++myCaret;
    }
}

void InputField::OnUpdateSelected(const KeyboardEvent& keys) {
    if (!myFocused) return;
    // The state before the batch is kept so that several edits in one call end in a single
    // onValueChanged, and edits that cancel out in none.
    std::u32string before = myValue;
    size_t caretBefore = myCaret, anchorBefore = myAnchor;
    for (Key k : keys.keys) {
        switch (k) {
        case Key::Backspace:
            if (myAnchor != myCaret) DeleteSelection();
            else if (myCaret > 0) {
                myValue.erase(myCaret - 1, 1);
                myAnchor = --myCaret;
            }
            break;
        case Key::Delete:
            if (myAnchor != myCaret) DeleteSelection();
            else if (myCaret < myValue.size()) myValue.erase(myCaret, 1);
            break;
        case Key::Left:
            // Moves from the caret even when a selection exists; leaving the anchor behind is what
            // extends the selection with shift.
            if (myCaret > 0) --myCaret;
            if (!keys.shift) myAnchor = myCaret;
            break;
        case Key::Right:
            if (myCaret < myValue.size()) ++myCaret;
            if (!keys.shift) myAnchor = myCaret;
            break;
        case Key::Home:
            myCaret = 0;
            if (!keys.shift) myAnchor = myCaret;
            break;
        case Key::End:
            myCaret = myValue.size();
            if (!keys.shift) myAnchor = myCaret;
            break;
        case Key::SelectAll:
            myAnchor = 0;
            myCaret = myValue.size();
            break;
        case Key::Copy: device::Clipboard::SetText(SelectedText()); break;
        case Key::Cut:
            device::Clipboard::SetText(SelectedText());
            DeleteSelection();
            break;
        case Key::Paste: Insert(utf8::Decode(device::Clipboard::GetText())); break;
        case Key::Enter:
            onSubmit.Invoke(GetText());
            Unfocus();
            break;
        case Key::Escape: Unfocus(); break;
        }
    }
    // Typed text goes in after the editing keys of the same batch, so it lands where they left the
    // caret.
    if (!keys.text.empty()) Insert(utf8::Decode(keys.text));
    bool compositionChanged = keys.composition != myComposition;
    myComposition = keys.composition;
    if (myValue != before) Changed(true);
    else if (myCaret != caretBefore || myAnchor != anchorBefore || compositionChanged) {
        // Restarting the blink keeps the caret visible while it moves.
        myBlink = 0;
        Show();
    }
}

void InputField::Changed(bool notify) {
    myBlink = 0;
    Show();
    if (notify) onValueChanged.Invoke(GetText());
}

void InputField::Awake() { Show(); }

float InputField::CaretX(size_t index) const {
    const Text* t = myText.Get();
    if (!t) return 0;
    const auto& lay = t->Layout();
    if (lay.lines.empty()) return 0;
    // Takes the first glyph at or after the index, so a character without a glyph borrows the next
    // one's position. Past the last glyph the answer is the right end of the first line.
    for (const auto& g : lay.glyphs)
        if (g.charIndex >= index) return g.position.x;
    return lay.lines[0].left + lay.lines[0].width;
}

void InputField::Show() {
    if (!HasObject()) return;
    // One bullet per character keeps the length equal to myValue, so caret and selection indices
    // fit both strings.
    std::u32string shown = myType == ContentType::Password ? std::u32string(myValue.size(), U'•') : myValue;
    std::u32string composition = utf8::Decode(myComposition);
    // Composition text is only displayed at the caret; it is not part of myValue and does not
    // reach GetText.
    shown.insert(std::min(myCaret, shown.size()), composition);
    if (Text* t = myText.Get()) {
        t->SetRich(false);
        t->SetWrap(false);
        t->SetText(utf8::Encode(shown));
    }
    if (Graphic* p = myPlaceholder.Get()) p->GetObject().SetActive(shown.empty());
    Text* t = myText.Get();
    if (!t) return;
    // Creates each image once, on the first redraw that has a Text, as a child of that Text. The
    // anchors pin it to the left edge over the full height, so x positions from CaretX apply
    // directly.
    auto make = [&](Ref<Image>& img, const char* name) {
        if (img) return;
        auto o = Object::Create(name, t->ObjectRef());
        img = o->AddComponent<Image>();
        img->SetRaycastTarget(false);
        auto& rt = img->Rect();
        rt.SetAnchors({0, 0}, {0, 1});
        rt.SetPivot({0, 0.5f});
    };
    make(mySelectionImage, "Selection");
    make(myCaretImage, "Caret");
    // The caret is drawn behind the composition text, which was inserted at myCaret.
    size_t caretShown = myCaret + composition.size();
    float x = CaretX(caretShown);
    float h = t->Settings().size * 1.2f;
    auto& caret = myCaretImage->Rect();
    // The height is relative to the stretched parent, so its height is subtracted: at size 20 in a
    // 40 high Text, h is 24 and the delta is -16. The width is size / 14 but at least 2.
    caret.SetSizeDelta({std::max(2.f, t->Settings().size / 14.f), h - t->Rect().Size().y});
    caret.SetAnchoredPosition({x, 0});
    myCaretImage->SetColor(myCaretColor);
    myCaretImage->GetObject().SetActive(myFocused && myAnchor == myCaret && std::fmod(myBlink, 1.f) < 0.5f);
    bool selecting = myFocused && myAnchor != myCaret;
    mySelectionImage->GetObject().SetActive(selecting);
    if (selecting) {
        float a = CaretX(std::min(myAnchor, myCaret)), b = CaretX(std::max(myAnchor, myCaret));
        auto& sel = mySelectionImage->Rect();
        sel.SetSizeDelta({b - a, h - t->Rect().Size().y});
        sel.SetAnchoredPosition({a, 0});
        mySelectionImage->SetColor(mySelectionColor);
    }
}

void InputField::Update() {
    if (!myFocused || !myCaretImage) return;
    bool wasOn = std::fmod(myBlink, 1.f) < 0.5f;
    myBlink += Clock::UnscaledDeltaTime();
    bool on = std::fmod(myBlink, 1.f) < 0.5f;
    // Touches the image only when the blink flips, at every half of a full unit of myBlink,
    // instead of redrawing each frame.
    if (on != wasOn) myCaretImage->GetObject().SetActive(on && myAnchor == myCaret);
}

} // namespace ui

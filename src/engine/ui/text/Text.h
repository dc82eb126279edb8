#pragma once
// A label: shaped, wrapped rich text drawn sharp at whatever size it appears. The layout is cached and
// redone only when the text, a setting or the rectangle's size changes. A visible-character count
// reveals text letter by letter without moving what is already shown.

#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/text/TextLayout.h"

#include <string>

namespace ui {

class Text : public Graphic, public ILayoutElement {
public:
    struct Effect {
        bool enabled = false;
        Color color{0, 0, 0, 0.5f};
        Vec2 offset{2, -2}; // shadow only, canvas units
        float width = 2;    // outline only, canvas units
    };

    const std::string& GetText() const { return myText; }
    void SetText(std::string text);
    const TextSettings& Settings() const { return mySettings; }
    /// Replaces every setting; the colour stays the graphic's colour.
    void SetSettings(const TextSettings& settings);
    void SetFont(std::string name);
    void SetFontSize(float size);
    void SetAlignment(Anchor a);
    void SetLineSpacing(float s);
    void SetCharacterSpacing(float s);
    void SetWrap(bool on);
    void SetTruncate(bool on);
    void SetRich(bool on);
    void SetUpperCase(bool on);
    void SetBestFit(bool on, float minSize);
    void SetBold(bool on);
    void SetItalic(bool on);

    void SetOutline(const Effect& e);
    void SetShadow(const Effect& e);
    const Effect& Outline() const { return myOutline; }
    const Effect& Shadow() const { return myShadow; }

    /// Characters drawn; negative shows all. Layout does not change with it.
    int MaxVisibleCharacters() const { return myMaxVisible; }
    void SetMaxVisibleCharacters(int count);

    /// Of the last layout: lines, characters (tags excluded), the extent, the size best-fit chose.
    int LineCount() const { return int(Layout().lines.size()); }
    int CharacterCount() const { return int(Layout().charCount); }
    Vec2 TextExtent() const { return Layout().extent; }
    const TextLayoutResult& Layout() const;

    void Populate(DrawList& list, const DrawContext& context) override;
    Vec2 NativeSize() const override;
    float MinSize(int axis) const override { return 0; }
    float PreferredSize(int axis) const override;
    int LayoutPriority() const override { return 0; }

private:
    struct Cache {
        std::string text;
        TextSettings settings;
        Vec2 area{-1};
        uint64_t fonts = 0;
        TextLayoutResult result;
        bool valid = false;
    };
    const TextLayoutResult& Cached(Cache& cache, Vec2 area, bool wrap) const;

    std::string myText;
    TextSettings mySettings;
    Effect myOutline, myShadow;
    int myMaxVisible = -1;
    mutable Cache myLayout, myUnwrapped;
};

} // namespace ui

#pragma once
// Fonts by name. A font is one face file from the data folder's "fonts" directory, loaded on first
// use; names link faces into families so that <b> and <i> pick the real bold or italic face, and
// fall back to a synthetic one where the family has none. Missing characters fall back along a
// short chain (the body face, the serif face, the icon face); what none has draws as the face's
// missing-glyph box.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return myName; }
    /// Metrics as fractions of the size: ascender (positive), descender (negative), line height.
    float Ascender() const { return myAscender; }
    float Descender() const { return myDescender; }
    float LineHeight() const { return myLineHeight; }
    /// The glyph for a character, 0 when the face has none.
    uint32_t GlyphIndex(char32_t c) const;

    /// Engine-internal handles (FT_Face, hb_font_t*), typed in the sources that use them.
    void* FtFace() const;
    void* HbFont() const;
    float UnitsPerEm() const { return myUnitsPerEm; }

private:
    friend class Fonts;
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> myImpl;
    std::string myName;
    float myAscender = 0.8f, myDescender = -0.2f, myLineHeight = 1.2f, myUnitsPerEm = 1000;
};

/// A face with what must be synthesised to reach a style.
struct StyledFont {
    Font* font = nullptr;
    bool fakeBold = false;
    bool fakeItalic = false;
    bool operator==(const StyledFont&) const = default;
};

class Fonts {
public:
    /// The folder that holds the font files; by default "fonts" in the data folder.
    static void SetFolder(std::string folder);
    static const std::string& Folder();
    /// Known names: "Inter", "Inter-Medium", "Inter-SemiBold", "Inter-Bold", "EBGaramond",
    /// "EBGaramond-Italic", "EBGaramond-Bold", "MaterialDesignIcons". Null (and one logged error) when
    /// the name is unknown or its file cannot be read.
    static Font* Find(std::string_view name);
    /// The family member for a style, or the face itself with synthesis.
    static StyledFont Styled(Font* font, bool bold, bool italic);
    /// The faces tried, in order, for a character the first one lacks.
    static const std::vector<Font*>& FallbackChain();
    /// The character of a named icon of the icon face ("ticket", "home-variant"), as UTF-8; empty
    /// when there is no such icon.
    static std::string Icon(std::string_view name);
    /// Increments when faces are loaded, so cached layouts that missed a face are redone.
    static uint64_t Generation();
};

} // namespace ui

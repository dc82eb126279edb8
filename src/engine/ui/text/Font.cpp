/*
 * Loads fonts by name from a fixed table, opens each one in both FreeType and HarfBuzz, and keeps
 * it for later lookups. Find does the loading; Styled, FallbackChain and Icon are built on it. All
 * of them share one Library, whose generation number rises with each loaded font so that dependent
 * lists know when to rebuild.
 */
#include "engine/ui/text/Font.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/ui/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <array>
#include <map>
#include <unordered_map>

namespace ui {
namespace {

// The style columns hold names that are looked up in this same table, not file names; an empty one
// means there is no such face.
struct Known {
    std::string_view name, file, bold, italic, boldItalic;
};
constexpr std::array<Known, 11> KNOWN{{
    {"Inter", "Inter-Regular.otf", "Inter-Bold", "Inter-Italic", "Inter-BoldItalic"},
    {"Inter-Italic", "Inter-Italic.otf", "Inter-BoldItalic", "", ""},
    {"Inter-Medium", "Inter-Medium.otf", "Inter-Bold", "", ""},
    {"Inter-SemiBold", "Inter-SemiBold.otf", "Inter-Bold", "Inter-SemiBoldItalic", "Inter-BoldItalic"},
    {"Inter-SemiBoldItalic", "Inter-SemiBoldItalic.otf", "Inter-BoldItalic", "", ""},
    {"Inter-Bold", "Inter-Bold.otf", "", "Inter-BoldItalic", ""},
    {"Inter-BoldItalic", "Inter-BoldItalic.otf", "", "", ""},
    {"EBGaramond", "EBGaramond12-Regular.otf", "EBGaramond-Bold", "EBGaramond-Italic", ""},
    {"EBGaramond-Italic", "EBGaramond12-Italic.otf", "", "", ""},
    {"EBGaramond-Bold", "EBGaramond12-Bold.otf", "", "", ""},
    {"MaterialDesignIcons", "materialdesignicons-webfont.ttf", "", "", ""},
}};

const Known* KnownByName(std::string_view name) {
    for (const auto& k : KNOWN)
        if (k.name == name) return &k;
    return nullptr;
}

struct Library {
    FT_Library ft = nullptr;
    std::string folder;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> loaded;
    // Names that could not be loaded, so that each is tried and logged only once.
    std::map<std::string, bool, std::less<>> failed;
    std::unordered_map<std::string, char32_t> icons;
    bool iconsRead = false;
    // Starts at 1 so that it differs from the 0 with which FallbackChain begins.
    uint64_t generation = 1;
    Library() { FT_Init_FreeType(&ft); }
};
Library& Lib() {
    static Library lib;
    return lib;
}

} // namespace

struct Font::Impl {
    // FreeType and HarfBuzz both read from this buffer without copying it, so it must stay
    // unchanged while they are open. The destructor's body closes them before the members are
    // freed.
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    ~Impl() {
        if (hb) hb_font_destroy(hb);
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;
// Returns 0, the index of the missing glyph, when the font does not cover the character.
uint32_t Font::GlyphIndex(char32_t c) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(myImpl->hb, c, &g) ? g : 0;
}
void* Font::FtFace() const { return myImpl->face; }
void* Font::HbFont() const { return myImpl->hb; }

// Affects only names not looked up yet: fonts already loaded or marked as failed keep their
// result.
void Fonts::SetFolder(std::string folder) { Lib().folder = std::move(folder); }
const std::string& Fonts::Folder() {
    auto& lib = Lib();
    // Filled in on demand, so a data folder that becomes known later is still picked up, while a
    // folder set earlier is kept.
    if (lib.folder.empty() && !io::Folders::Data().empty()) lib.folder = io::Folders::Data() + "/fonts";
    return lib.folder;
}
uint64_t Fonts::Generation() { return Lib().generation; }

Font* Fonts::Find(std::string_view name) {
    auto& lib = Lib();
    if (auto it = lib.loaded.find(name); it != lib.loaded.end()) return it->second.get();
    if (lib.failed.count(name)) return nullptr;
    const Known* k = KnownByName(name);
    std::string path = k ? Folder() + "/" + std::string(k->file) : std::string();
    auto font = std::unique_ptr<Font>(new Font());
    font->myImpl = std::make_unique<Font::Impl>();
    auto& impl = *font->myImpl;
    if (k) {
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            unsigned char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) impl.bytes.insert(impl.bytes.end(), buf, buf + n);
            std::fclose(f);
        }
    }
    // The checks run in this order so that FreeType is never handed an empty buffer. An unknown
    // name, an unreadable file and a rejected font all end in the same remembered failure.
    if (!k || impl.bytes.empty() ||
        FT_New_Memory_Face(lib.ft, impl.bytes.data(), FT_Long(impl.bytes.size()), 0, &impl.face) != 0) {
        Log::Error("Fonts", "Find", "no font '{}'{}", name, k ? " at " + path : std::string(" by that name"));
        lib.failed.emplace(std::string(name), true);
        return nullptr;
    }
    // Shaping reads the font's own tables in design units, independent of the size that FreeType is
    // set to while rasterising.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(impl.bytes.data()), unsigned(impl.bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    impl.hb = hb_font_create(face);
    hb_ot_font_set_funcs(impl.hb);
    unsigned upem = hb_face_get_upem(face);
    // With the scale equal to the units per em, HarfBuzz reports design units, and dividing by
    // upem turns them into fractions of the font size. For 1000 units, an ascender of 950, a
    // descender of -250 and no line gap give 0.95, -0.25 and a line height of 1.2.
    hb_font_set_scale(impl.hb, int(upem), int(upem));
    // Drops only the local references; the HarfBuzz font holds its own to the face, and the face
    // to the blob.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    font->myUnitsPerEm = float(upem);
    hb_font_extents_t ext{};
    hb_font_get_h_extents(impl.hb, &ext);
    font->myAscender = float(ext.ascender) / float(upem);
    font->myDescender = float(ext.descender) / float(upem);
    font->myLineHeight = float(ext.ascender - ext.descender + ext.line_gap) / float(upem);
    font->myName = std::string(name);
    // The map takes ownership, and the font stays at the same address as the map grows.
    Font* raw = font.get();
    lib.loaded.emplace(std::string(name), std::move(font));
    ++lib.generation;
    return raw;
}

// The flags in the result name the styles the chosen face still lacks. Bold italic EBGaramond has
// no face of its own, so it becomes EBGaramond-Bold with the italic flag; italic Inter-Medium
// stays Inter-Medium with that flag.
StyledFont Fonts::Styled(Font* font, bool bold, bool italic) {
    if (!font) return {};
    const Known* k = KnownByName(font->Name());
    if (!k) return {font, bold, italic};
    std::string_view want = bold && italic ? k->boldItalic : bold ? k->bold : italic ? k->italic : std::string_view();
    if (!want.empty())
        if (Font* f = Find(want)) return {f, false, false};
    // One real step and one synthetic one: a bold face slanted, or an italic face thickened.
    if (bold && italic) {
        if (!k->bold.empty())
            if (Font* f = Find(k->bold)) return {f, false, true};
        if (!k->italic.empty())
            if (Font* f = Find(k->italic)) return {f, true, false};
    }
    return {font, bold, italic};
}

const std::vector<Font*>& Fonts::FallbackChain() {
    static std::vector<Font*> chain;
    static uint64_t builtAt = 0;
    if (builtAt != Lib().generation || chain.empty()) {
        chain.clear();
        for (auto name : {"Inter", "EBGaramond", "MaterialDesignIcons"})
            if (Font* f = Find(name)) chain.push_back(f);
        // Read again after the loop, because the Find calls above may have raised the generation;
        // an older value would cause a needless rebuild on the next call.
        builtAt = Lib().generation;
    }
    return chain;
}

std::string Fonts::Icon(std::string_view name) {
    auto& lib = Lib();
    if (!lib.iconsRead) {
        // Set before the font is tried, so a missing icon font leaves the table empty instead of
        // being tried on each call.
        lib.iconsRead = true;
        if (Font* f = Find("MaterialDesignIcons")) {
            auto face = static_cast<FT_Face>(f->FtFace());
            if (FT_HAS_GLYPH_NAMES(face)) {
                FT_UInt gid = 0;
                FT_ULong c = FT_Get_First_Char(face, &gid);
                char buf[128];
                while (gid != 0) {
                    // If several characters map to glyphs of one name, emplace keeps the first.
                    if (FT_Get_Glyph_Name(face, gid, buf, sizeof buf) == 0) lib.icons.emplace(buf, char32_t(c));
                    c = FT_Get_Next_Char(face, c, &gid);
                }
            }
        }
    }
    auto it = lib.icons.find(std::string(name));
    // An unknown icon name gives an empty string; a known one gives its character in UTF-8.
    if (it == lib.icons.end()) return {};
    std::string out;
    utf8::Append(out, it->second);
    return out;
}

} // namespace ui

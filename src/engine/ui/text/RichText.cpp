/*
 * Turns markup into plain characters, each with an index into a table of distinct styles. Parse
 * walks the decoded text once: an opening tag saves the current value on the stack of its kind and
 * changes it, a closing tag restores it, and the emit lambda writes each character under the style
 * then in force. Bold, italic, underline and strike are nesting counters instead of stacks. A tag
 * that is unknown or has an unreadable value falls back to being text, except for colours, which
 * open a span regardless.
 */
#include "engine/ui/text/RichText.h"

#include "engine/ui/text/Utf8.h"

#include <utf8proc.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <tuple>

namespace ui {
namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgba;
};
constexpr std::array<NamedColor, 12> NAMED{{{"black", 0x000000FF},
                                            {"white", 0xFFFFFFFF},
                                            {"red", 0xFF0000FF},
                                            {"green", 0x00FF00FF},
                                            {"blue", 0x0000FFFF},
                                            {"yellow", 0xFFFF00FF},
                                            {"orange", 0xFFA500FF},
                                            {"purple", 0xA020F0FF},
                                            {"grey", 0x808080FF},
                                            {"gray", 0x808080FF},
                                            {"clear", 0x00000000},
                                            {"cyan", 0x00FFFFFF}}};

// Succeeds only if the whole string is hex digits that fit an unsigned. An empty string fails, and
// so does "12G", because parsing stops before the end.
std::optional<unsigned> Hex(std::string_view s) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> Number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtof needs a terminated string, which a view does not promise. It also takes a leading
    // '+', which from_chars rejects and relative sizes such as "+4" need.
    std::string tmp(s);
    char* end = nullptr;
    float v = std::strtof(tmp.c_str(), &end);
    if (end != tmp.c_str() + tmp.size()) return std::nullopt;
    return v;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class Case { None, Upper, Lower };
// Must stay within what the uint16_t indices in RichText::style can hold.
constexpr size_t MAX_STYLES = 4096;

} // namespace

// Looks only at the name, ignoring case, one leading slash and whatever follows '=', so "/B" and
// "size=abc" both pass, though Parse keeps the latter as text. The list has to match the names
// Parse handles.
bool IsRichTag(std::string_view body) {
    static constexpr std::string_view NAMES[] = {"noparse", "br",        "b",       "i",        "u",    "s",
                                                 "color",   "alpha",     "size",    "cspace",   "font", "sup",
                                                 "sub",     "uppercase", "allcaps", "lowercase"};
    if (!body.empty() && body[0] == '/') body.remove_prefix(1);
    std::string name(body.substr(0, body.find('=')));
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (auto n : NAMES)
        if (n == name) return true;
    return false;
}

std::optional<Color> ParseColor(std::string_view t) {
    t = Unquote(t);
    if (!t.empty() && t[0] == '#') {
        std::string_view h = t.substr(1);
        auto v = Hex(h);
        if (!v) return std::nullopt;
        // Short forms repeat each digit, since d * 17 turns 0x8 into 0x88. "#F80" builds 0xFF8800
        // and then gains an alpha of FF; with four digits the last one is already the alpha.
        if (h.size() == 3 || h.size() == 4) {
            unsigned full = 0;
            for (char ch : h) {
                unsigned d = *Hex(std::string_view(&ch, 1));
                full = (full << 8) | (d * 17);
            }
            return h.size() == 3 ? Color::FromRGBA((full << 8) | 0xFF) : Color::FromRGBA(full);
        }
        if (h.size() == 6) return Color::FromRGBA((*v << 8) | 0xFF);
        if (h.size() == 8) return Color::FromRGBA(*v);
        return std::nullopt;
    }
    // Names match exactly, so "Red" is not found although tag names ignore case.
    for (const auto& n : NAMED)
        if (n.name == t) return Color::FromRGBA(n.rgba);
    return std::nullopt;
}

// The style array ends up as long as the text, and style 0 is the default one, so plain text just
// points every character at it. Tags left open at the end simply last to the end.
RichText RichText::Parse(std::string_view utf8, bool rich) {
    RichText out;
    std::u32string src = utf8::Decode(utf8);
    out.styles.push_back(CharStyle{});
    if (!rich) {
        out.text = std::move(src);
        out.style.assign(out.text.size(), 0);
        return out;
    }

    // One stack per tag kind, so that </color> pops a colour whatever is open inside it.
    CharStyle cur;
    std::vector<std::optional<Color>> colors;
    std::vector<float> alphas, spacings;
    std::vector<std::tuple<float, float, float>> sizes; // size, scale, add
    std::vector<std::pair<float, float>> shifts;        // shift, scale
    std::vector<std::string> fonts;
    std::vector<Case> cases;
    int bold = 0, italic = 0, under = 0, strike = 0;
    Case caseMode = Case::None;
    bool noparse = false;
    size_t last = 0;

    // Every character of rich text goes through here. It applies the case mode, copies the
    // counters into flags, and picks the style index; comparing with the last style first keeps
    // long runs cheap.
    auto emit = [&](char32_t c) {
        if (caseMode == Case::Upper) c = char32_t(utf8proc_toupper(utf8proc_int32_t(c)));
        else if (caseMode == Case::Lower) c = char32_t(utf8proc_tolower(utf8proc_int32_t(c)));
        cur.bold = bold > 0;
        cur.italic = italic > 0;
        cur.underline = under > 0;
        cur.strike = strike > 0;
        if (!(out.styles[last] == cur)) {
            // Recent styles are reused; text with endless distinct tags keeps its last style
            // rather than growing without bound.
            size_t found = out.styles.size();
            // Only the newest 64 styles are searched, which bounds the cost per character. An
            // older equal style is stored a second time, so entries in the table need not be
            // unique.
            const size_t oldest = out.styles.size() > 64 ? out.styles.size() - 64 : 0;
            for (size_t i = out.styles.size(); i > oldest; --i)
                if (out.styles[i - 1] == cur) {
                    found = i - 1;
                    break;
                }
            if (found == out.styles.size() && out.styles.size() < MAX_STYLES) out.styles.push_back(cur);
            // With the table full and no match, found equals the size, so last stays as it was.
            if (found < out.styles.size()) last = found;
        }
        out.style.push_back(uint16_t(last));
        out.text.push_back(c);
    };

    for (size_t i = 0; i < src.size(); ++i) {
        char32_t c = src[i];
        if (c != U'<') {
            emit(c);
            continue;
        }
        size_t close = src.find(U'>', i + 1);
        // A '<' whose '>' is missing or more than 128 characters on is ordinary text, so "a < b"
        // survives and a stray '<' cannot swallow a long passage.
        if (close == std::u32string::npos || close - i > 128) {
            emit(c);
            continue;
        }
        std::string tag = utf8::Encode(std::u32string_view(src).substr(i + 1, close - i - 1));
        bool closing = !tag.empty() && tag[0] == '/';
        std::string_view body = closing ? std::string_view(tag).substr(1) : std::string_view(tag);
        std::string_view name = body, value;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        std::string lname(name);
        for (char& ch : lname) ch = char(std::tolower(static_cast<unsigned char>(ch)));

        if (noparse) {
            if (closing && lname == "noparse") {
                noparse = false;
                i = close;
            } else {
                // Only the '<' is written; the rest of the tag follows as ordinary characters on
                // the next turns of the loop.
                emit(c);
            }
            continue;
        }

        bool known = true;
        if (lname == "noparse" && !closing) noparse = true;
        else if (lname == "br" && !closing) emit(U'\n');
        else if (lname == "b") bold += closing ? (bold > 0 ? -1 : 0) : 1;
        else if (lname == "i") italic += closing ? (italic > 0 ? -1 : 0) : 1;
        else if (lname == "u") under += closing ? (under > 0 ? -1 : 0) : 1;
        else if (lname == "s") strike += closing ? (strike > 0 ? -1 : 0) : 1;
        else if (lname == "color") {
            if (closing) {
                if (!colors.empty()) {
                    cur.color = colors.back();
                    colors.pop_back();
                }
            } else {
                // An empty or unreadable value keeps the colour but still opens a span to close.
                colors.push_back(cur.color);
                if (auto col = ParseColor(value)) cur.color = col;
            }
        } else if (lname == "alpha") {
            if (closing) {
                if (!alphas.empty()) {
                    cur.alpha = alphas.back();
                    alphas.pop_back();
                }
            } else {
                std::string_view v = Unquote(value);
                // Needs '#' and exactly two digits: "#80" gives 128 / 255, about 0.5. It replaces
                // the alpha of an enclosing tag instead of multiplying it.
                auto a = v.size() == 3 && v[0] == '#' ? Hex(v.substr(1)) : std::nullopt;
                if (!a) known = false;
                else {
                    alphas.push_back(cur.alpha);
                    cur.alpha = float(*a) / 255.f;
                }
            }
        } else if (lname == "size") {
            if (closing) {
                if (!sizes.empty()) {
                    std::tie(cur.size, cur.sizeScale, cur.sizeAdd) = sizes.back();
                    sizes.pop_back();
                }
            } else {
                std::string_view v = Unquote(value);
                std::optional<float> n;
                // All three size values are saved together, because an absolute size resets the
                // other two and its closing tag has to bring them back.
                auto saved = std::make_tuple(cur.size, cur.sizeScale, cur.sizeAdd);
                // Percent is decided before the sign, so "+50%" halves the size while "+4" and
                // "+4px" add 4.
                bool percent = !v.empty() && v.back() == '%';
                bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
                bool pixels = v.size() > 2 && v.substr(v.size() - 2) == "px";
                n = Number(percent ? v.substr(0, v.size() - 1) : pixels ? v.substr(0, v.size() - 2) : v);
                if (n && percent) {
                    cur.sizeScale *= *n / 100.f;
                } else if (n && relative) {
                    cur.sizeAdd += *n;
                } else if (n) {
                    // An absolute size drops any scale around it: 30 inside a 50% span is 30, not
                    // 15.
                    cur.size = *n;
                    cur.sizeScale = 1;
                    cur.sizeAdd = 0;
                }
                // The state is pushed only when the value was read, since a rejected tag is shown
                // as text and opens no span.
                if (!n) known = false;
                else sizes.push_back(saved);
            }
        } else if (lname == "cspace") {
            if (closing) {
                if (!spacings.empty()) {
                    cur.spacing = spacings.back();
                    spacings.pop_back();
                }
            } else if (auto n = Number(Unquote(value))) {
                spacings.push_back(cur.spacing);
                cur.spacing = *n;
            } else {
                known = false;
            }
        } else if (lname == "font") {
            if (closing) {
                if (!fonts.empty()) {
                    cur.font = fonts.back();
                    fonts.pop_back();
                }
            } else {
                fonts.push_back(cur.font);
                // An empty value selects the text's own font for the span.
                cur.font = std::string(Unquote(value));
            }
        } else if (lname == "sup" || lname == "sub") {
            if (closing) {
                if (!shifts.empty()) {
                    std::tie(cur.baselineShift, cur.sizeScale) = shifts.back();
                    shifts.pop_back();
                }
            } else {
                shifts.emplace_back(cur.baselineShift, cur.sizeScale);
                // Shifts add up and scales multiply, so a superscript inside a superscript sits
                // 0.7 em up at 0.36 of the size.
                cur.baselineShift += lname == "sup" ? 0.35f : -0.15f;
                cur.sizeScale *= 0.6f;
            }
        } else if (lname == "uppercase" || lname == "allcaps" || lname == "lowercase") {
            if (closing) {
                if (!cases.empty()) {
                    caseMode = cases.back();
                    cases.pop_back();
                }
            } else {
                cases.push_back(caseMode);
                caseMode = lname == "lowercase" ? Case::Lower : Case::Upper;
            }
        } else {
            known = false;
        }
        if (!known) {
            // Only the '<' is emitted and scanning resumes right after it, so a real tag further
            // in is still found: "<foo<b>" yields "<foo" and then turns bold.
            emit(c);
            continue;
        }
        // The loop's own increment then steps past the '>'.
        i = close;
    }
    return out;
}

// Runs the full parser, so <br> comes back as a newline and the case tags have changed their
// letters.
std::string RichText::StripTags(std::string_view utf8) { return utf8::Encode(Parse(utf8).text); }

} // namespace ui

/*
 * Rewrites pronouns in two passes over a text: the first swaps single words through a table of
 * male, female and neutral forms, the second mends the verb pairs that the swap leaves behind.
 * Both compare without regard to case and carry a leading capital over to the replacement. The
 * tables are constant, so no state passes between calls.
 */
#include "character/GenderLibrary.h"

#include <cctype>

namespace {

// Works byte by byte and keeps the length, so a position found in the lowered copy is valid in the
// original. The unsigned cast matters because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

const std::string& FormFor(const GenderLibrary::WordOption& row, EPronoun pronoun) {
    // Static, so that the returned reference outlives the call when the pronoun is none of the
    // three cases.
    static const std::string none;
    switch (pronoun) {
    case EPronoun::Male: return row.male;
    case EPronoun::Female: return row.female;
    case EPronoun::Nonbinary: return row.agender;
    }
    return none;
}

// Bytes with the high bit set count as letters, so a UTF-8 accented letter next to a match is not
// taken for a word boundary.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || (c & 0x80); }

} // namespace

const std::vector<GenderLibrary::WordOption>& GenderLibrary::Options() {
    static const std::vector<WordOption> options = {
        {"his", "her", "their"}, {"his", "hers", "theirs"},          {"he", "she", "they"},
        {"him", "her", "them"},  {"himself", "herself", "themself"}, {"mr.", "ms.", "mx."},
    };
    return options;
}

const std::vector<GenderLibrary::PhraseOption>& GenderLibrary::Patterns() {
    static const std::vector<PhraseOption> patterns = {
        {"they is", "they are"}, {"he are", "he is"}, {"she are", "she is"}};
    return patterns;
}

std::string GenderLibrary::Captialize(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The order matters: for Nonbinary, "He is late" first becomes "They is late", and only then can
// the second pass make it "They are late".
std::string GenderLibrary::ReplaceGender(std::string_view text, EPronoun pronoun) {
    return MultiWords(SingleWords(text, pronoun), pronoun);
}

std::string GenderLibrary::SingleWords(std::string_view text, EPronoun pronoun) {
    std::string out;
    size_t start = 0;
    bool first = true;
    // The <= lets a trailing space yield one last empty word, so that space is kept, as are runs
    // of spaces.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        if (!first) out += ' ';
        first = false;
        if (!word.empty()) {
            char last = word.back();
            bool marked = last == '!' || last == '.' || last == ',' || last == ';' || last == ':';
            std::string_view compare = word;
            if (marked)
                for (char mark : {'!', '.', ',', ';', ':'})
                    while (!compare.empty() && compare.back() == mark) compare.remove_suffix(1);
            const WordOption* match = nullptr;
            // The first matching row wins, so row order decides shared words: "her" is in the
            // first row and becomes "his" for Male.
            for (auto& row : Options())
                if (EqualsIgnoreCase(compare, row.male) || EqualsIgnoreCase(compare, row.female) ||
                    EqualsIgnoreCase(compare, row.agender)) {
                    match = &row;
                    break;
                }
            if (match) {
                std::string replacement = FormFor(*match, pronoun);
                // "Her," for Male is compared as "Her", turns into "his", regains its capital and
                // then its comma: "His,".
                if (std::isupper(static_cast<unsigned char>(word[0]))) replacement = Captialize(replacement);
                if (marked) replacement += last;
                out += replacement;
            } else {
                out += word;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

std::string GenderLibrary::MultiWords(std::string_view text, EPronoun) {
    std::string out(text);
    for (auto& row : Patterns()) {
        size_t from = 0;
        while (true) {
            // Lowered afresh on each round because the replacement below changes the text and may
            // change its length.
            std::string lower = Lower(out);
            size_t at = lower.find(row.match, from);
            if (at == std::string::npos) break;
            size_t after = at + row.match.size();
            // Rejects matches inside longer words: "they is" in "they isolate" is followed by a
            // letter, and "he are" in "she are" is preceded by one, which leaves that text to the
            // "she are" row.
            bool whole = (at == 0 || !IsWordChar(out[at - 1])) && (after >= out.size() || !IsWordChar(out[after]));
            if (!whole) {
                from = at + 1;
                continue;
            }
            bool upper = std::isupper(static_cast<unsigned char>(out[at]));
            std::string replacement = upper ? Captialize(row.replace) : row.replace;
            out.replace(at, row.match.size(), replacement);
            // Resumes after the inserted text, so a replacement is not searched again by the same
            // row and the loop ends.
            from = at + replacement.size();
        }
    }
    return out;
}

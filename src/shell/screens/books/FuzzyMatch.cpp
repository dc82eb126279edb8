/*
 * Scores how well two texts match by cutting both into sorted sets of lower-case words and falling
 * back to a longest common subsequence when they share no word. PartialTokenSetRatio leads through
 * Tokens and Join to PartialRatio, which slides the shorter string along the longer one. Patterns
 * of up to 64 bytes are measured with bit arithmetic and longer ones with a one-row table; both
 * give the same length.
 */
#include "shell/screens/books/FuzzyMatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace fuzzy {

namespace {

std::set<std::string> Tokens(std::string_view text) {
    std::set<std::string> out;
    std::string word;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up count as word characters, so a multi-byte UTF-8 letter doesn't split
        // its word.
        if (std::isalnum(u) || u >= 0x80) {
            word += char(std::tolower(u));
        } else if (!word.empty()) {
            out.insert(std::move(word));
            // The moved-from string has an unspecified value, so it must be cleared before the
            // next word starts.
            word.clear();
        }
    }
    if (!word.empty()) out.insert(std::move(word));
    return out;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

int Percent(size_t common, size_t total) {
    if (total == 0) return 100;
    return int(std::lround(200.0 * double(common) / double(total)));
}

size_t LcsByTable(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1, 0);
    for (char ca : a) {
        size_t diagonal = 0;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = ca == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            // Keeps the previous row's value at this column, which the next column needs as its
            // upper-left neighbour after row[j] has been overwritten.
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// The longest common subsequence of a short pattern (at most 64 characters) and a text, one word
/// of bits per text character.
struct BitPattern {
    std::array<uint64_t, 256> masks{};
    uint64_t all = 0;
    size_t length = 0;
    explicit BitPattern(std::string_view p) : length(p.size()) {
        for (size_t i = 0; i < p.size(); ++i) masks[static_cast<unsigned char>(p[i])] |= uint64_t(1) << i;
        // Shifting a 64-bit value by 64 is undefined, so the full-length pattern gets its mask
        // separately.
        all = length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1;
    }
    size_t Lcs(std::string_view text) const {
        uint64_t v = ~uint64_t(0);
        for (char c : text) {
            uint64_t u = v & masks[static_cast<unsigned char>(c)];
            // Each match turns a one bit of v into zero, so the zeros within the pattern's length
            // count the subsequence. Pattern "ab" with text "b": u is binary 10, v ends in 01, and
            // one zero gives length 1.
            v = (v + u) | (v - u);
        }
        return size_t(std::popcount(~v & all));
    }
};

} // namespace

int Ratio(std::string_view a, std::string_view b) { return Percent(LcsByTable(a, b), a.size() + b.size()); }

int PartialRatio(std::string_view a, std::string_view b) {
    std::string_view shorter = a.size() <= b.size() ? a : b;
    std::string_view longer = a.size() <= b.size() ? b : a;
    if (shorter.empty()) return 0;
    if (longer.find(shorter) != std::string_view::npos) return 100;
    size_t best = 0;
    const size_t m = shorter.size();
    if (m <= 64) {
        BitPattern pattern(shorter);
        for (size_t start = 0; start + m <= longer.size() && best < m; ++start)
            best = std::max(best, pattern.Lcs(longer.substr(start, m)));
    } else {
        for (size_t start = 0; start + m <= longer.size() && best < m; ++start)
            best = std::max(best, LcsByTable(shorter, longer.substr(start, m)));
    }
    // Both sides are m bytes long here: a best of 3 with m = 4 gives 200 * 3 / 8 = 75.
    return Percent(best, 2 * m);
}

int PartialTokenSetRatio(std::string_view query, std::string_view text) {
    std::set<std::string> a = Tokens(query), b = Tokens(text);
    if (a.empty() || b.empty()) return 0;
    std::vector<std::string> common, onlyA, onlyB;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    if (!common.empty()) return 100;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    // With no common word these lists hold all words of each text in sorted order, so the order in
    // which the query was typed doesn't matter.
    return PartialRatio(Join(onlyA), Join(onlyB));
}

} // namespace fuzzy

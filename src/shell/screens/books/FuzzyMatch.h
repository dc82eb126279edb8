#pragma once
// The book search's matcher: the partial token-set ratio of two texts, an integer from 0 to 100.
// Texts are compared as sets of lower-case words; one shared whole word scores 100, and otherwise
// the best alignment of the shorter word list inside the longer one counts.

#include <string>
#include <string_view>

namespace fuzzy {

/// 100 × 2 × (longest common subsequence) ÷ (total length), rounded; 100 for two empty texts.
int Ratio(std::string_view a, std::string_view b);
/// The best Ratio of the shorter text against every same-length window of the longer.
int PartialRatio(std::string_view a, std::string_view b);
int PartialTokenSetRatio(std::string_view query, std::string_view text);

} // namespace fuzzy

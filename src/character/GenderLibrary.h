#pragma once
// Turns a text written for one pronoun into the text for another: swaps pronoun words and titles word
// by word, then repairs the verb after "they", "he" and "she". The dialog lines' authoring copies a
// line into the other pronoun variants with it.

#include "foundation/archives/EPronoun.h"

#include <string>
#include <string_view>
#include <vector>

class GenderLibrary {
public:
    struct WordOption {
        std::string male, female, agender;
    };
    struct PhraseOption {
        std::string match, replace;
    };

    static std::string ReplaceGender(std::string_view text, EPronoun pronoun);
    static std::string SingleWords(std::string_view text, EPronoun pronoun);
    /// Applies the verb repairs to whole words only, so "the area" stays as it is.
    static std::string MultiWords(std::string_view text, EPronoun pronoun);
    /// The first character in upper case.
    static std::string Captialize(std::string_view text);

    static const std::vector<WordOption>& Options();
    static const std::vector<PhraseOption>& Patterns();
};

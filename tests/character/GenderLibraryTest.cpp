/*
 * Runs a table of sentences through the pronoun replacement and compares the whole result, spaces
 * included.
 */
#include "character/GenderLibrary.h"

#include <gtest/gtest.h>

TEST(GenderLibraryTest, SwapsPronounWordsAndRepairsTheVerb) {
    struct Case {
        const char* text;
        EPronoun pronoun;
        const char* expected;
    };
    // Matching ignores case, but a leading capital is carried over, so "HIS" becomes "Her". The
    // verb follows the new pronoun, "is" turning into "are" after "They", and it is repaired even
    // where the pronoun was already right.
    const Case cases[] = {
        {"He said his name.", EPronoun::Nonbinary, "They said their name."},
        {"He is happy", EPronoun::Nonbinary, "They are happy"},
        {"They is happy", EPronoun::Male, "He is happy"},
        {"she helped him.", EPronoun::Male, "he helped him."},
        {"she helped him.", EPronoun::Female, "she helped her."},
        {"I saw her", EPronoun::Male, "I saw his"},
        {"HIS", EPronoun::Female, "Her"},
        {"him!!", EPronoun::Female, "her!"},
        {"him?", EPronoun::Female, "him?"},
        {"  two  spaces ", EPronoun::Male, "  two  spaces "},
        // Verb repairs apply to whole words only.
        {"Look at the area", EPronoun::Male, "Look at the area"},
        {"she are late", EPronoun::Female, "she is late"},
    };
    for (const Case& c : cases) EXPECT_EQ(GenderLibrary::ReplaceGender(c.text, c.pronoun), c.expected) << c.text;
}

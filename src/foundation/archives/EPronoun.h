#pragma once
// The pronoun of a character, which picks the variant of every line spoken about it.

enum class EPronoun { Male = 0, Female = 1, Nonbinary = 2 };

/// The three pronouns in the order of a line's variants.
constexpr EPronoun PRONOUNS[] = {EPronoun::Male, EPronoun::Female, EPronoun::Nonbinary};

/// The pronoun's name, which is also the name of its variant of a line: "Male", "Female", "Nonbinary".
constexpr const char* PronounName(EPronoun pronoun) {
    switch (pronoun) {
    case EPronoun::Female: return "Female";
    case EPronoun::Nonbinary: return "Nonbinary";
    case EPronoun::Male: break;
    }
    return "Male";
}

/*
 * Translates between languages, their codes and their names through one constant table, where a
 * row's position is the numeric value of its language. Lookups by language index the table
 * directly; lookups by code or name scan it from the top. There is no changing state, so calls can
 * come in any order.
 */
#include "foundation/localization/LocalizationUtilities.h"

#include <array>

namespace {

struct Row {
    const char* name;
    const char* code;
};
// Rows must keep the order and number of ELanguage: position 10 is English in both. A row missing
// at the end would leave a null name, which the name lookups can't take.
constexpr std::array<Row, 43> LANGUAGES = {{
    {"Afrikaans", "AF"},
    {"Arabic", "AR"},
    {"Basque", "EU"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BG"},
    {"Catalan", "CA"},
    {"Chinese", "ZH"},
    {"Czech", "CS"},
    {"Danish", "DA"},
    {"Dutch", "NL"},
    {"English", "EN"},
    {"Estonian", "ET"},
    {"Faroese", "FO"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "EL"},
    {"Hebrew", "IW"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "IN"},
    {"Italian", "IT"},
    {"Japanese", "JA"},
    {"Korean", "KO"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"SerboCroatian", "SH"},
    {"Slovak", "SK"},
    {"Slovenian", "SL"},
    {"Spanish", "ES"},
    {"Swedish", "SV"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UK"},
    {"Vietnamese", "VI"},
    {"ChineseSimplified", "ZHS"},
    {"ChineseTraditional", "ZHT"},
    {"Unknown", nullptr},
}};

} // namespace

std::string LocalizationUtilities::LanguageToCode(ELanguage language) {
    size_t i = size_t(language);
    // A negative value turns into a huge index here, so it fails the bounds check too.
    if (i < LANGUAGES.size() && LANGUAGES[i].code) return LANGUAGES[i].code;
    return "EN";
}

// The table alone decides: Hebrew is IW, so "HE" gives Unknown.
ELanguage LocalizationUtilities::CodeToLanguage(const std::optional<std::string>& code) {
    if (!code) return ELanguage::Unknown;
    for (size_t i = 0; i < LANGUAGES.size(); ++i)
        if (LANGUAGES[i].code && *code == LANGUAGES[i].code) return ELanguage(i);
    return ELanguage::Unknown;
}

std::string LocalizationUtilities::LanguageName(ELanguage language) {
    size_t i = size_t(language);
    return i < LANGUAGES.size() ? LANGUAGES[i].name : std::to_string(i);
}

// "Unknown" is itself a row and gives ELanguage::Unknown; a name not listed gives no value.
std::optional<ELanguage> LocalizationUtilities::LanguageFromName(std::string_view name) {
    for (size_t i = 0; i < LANGUAGES.size(); ++i)
        if (name == LANGUAGES[i].name) return ELanguage(i);
    return std::nullopt;
}

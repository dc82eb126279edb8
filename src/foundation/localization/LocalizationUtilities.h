#pragma once
// The languages and their upper-case codes, which name the language folders and the language of
// the online book list.

#include <optional>
#include <string>
#include <string_view>

enum class ELanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

class LocalizationUtilities {
public:
    /// "EN" for English and for any value without a code of its own.
    static std::string LanguageToCode(ELanguage language);
    /// The language of an exact upper-case code; Unknown otherwise and for none.
    static ELanguage CodeToLanguage(const std::optional<std::string>& code);
    static std::string LanguageName(ELanguage language);
    static std::optional<ELanguage> LanguageFromName(std::string_view name);
};

/*
 * Turns the look settings of a cast member into the fields of a character record. A fixed table
 * maps each look word to the fields it fills and the kind of value it takes, and the catalogue
 * read by the constructor tells which item addresses exist and of what type. Apply checks each
 * setting against both, writes the good ones and returns the bad ones with their line numbers, so
 * one wrong word does not stop the rest.
 */
#include "CastLooks.h"

#include "engine/io/Path.h"

#include <charconv>
#include <cmath>

namespace bookforge {

namespace {

/// A look word: the record fields it fills and what it takes. An empty item type takes a number from
/// 0 to 1; a prefix narrows a shared colour list to the colours of one kind.
struct LookWord {
    const char* word;
    std::vector<const char*> fields;
    const char* itemType;
    const char* prefix = "";
};

// Built on the first call and kept for the life of the program, so Apply can hold a pointer to a
// row.
const std::vector<LookWord>& Table() {
    static const std::vector<LookWord> table = {
        {"body", {"BodyShape"}, "BodyShapeItem"},
        {"skin", {"SkinTone"}, "SkintoneItem"},
        {"head", {"HeadShape"}, "HeadShapeItem"},
        {"weight", {"Weight"}, ""},
        {"age", {"WrinklesEyes", "WrinklesCheeks", "WrinklesForehead", "WrinklesLips"}, ""},
        {"eyes", {"EyeShape"}, "EyeShapeItem"},
        {"eyecolor", {"EyeIrisColor"}, "EyeColorItem"},
        {"brows", {"Eyebrows"}, "EyebrowsItem"},
        {"browcolor", {"EyebrowColor"}, "EyebrowsColorItem"},
        {"nose", {"Nose"}, "NoseItem"},
        {"mouth", {"Mouth"}, "MouthItem"},
        {"freckles", {"Freckles"}, "FrecklesItem"},
        {"hair", {"Hair"}, "HairItem"},
        {"haircolor", {"HairColor", "HairHighlightColor", "HairOmbreColor"}, "HairColorItem"},
        {"beard", {"FacialHair"}, "FacialHairItem"},
        {"beardcolor", {"FacialHairColor"}, "FacialHairColorItem"},
        {"lashes", {"Eyelashes"}, "EyelashesItem"},
        {"blush", {"Blush"}, "BlushItem"},
        {"blushcolor", {"BlushColor"}, "ColorItem", "BlushColor"},
        {"eyeliner", {"Eyeliner"}, "EyelinerItem"},
        {"eyelinercolor", {"EyelinerColor"}, "ColorItem", "EyelinerColor"},
        {"eyeshadow", {"Eyeshadow"}, "EyeshadowItem"},
        {"eyeshadowcolor", {"EyeshadowColor"}, "EyeshadowColorItem"},
        {"lipstick", {"Lipstick"}, "LipstickItem"},
        {"lipstickcolor", {"LipstickColor"}, "ColorItem", "LipstickColor"},
        {"glasses", {"Glasses"}, "AccessoriesItem"},
        {"top", {"Top"}, "TopItem"},
        {"bottom", {"Bottom"}, "BottomItem"},
        {"dress", {"OnePiece"}, "OnePieceItem"},
        {"shoes", {"Shoes"}, "ShoesItem"},
        {"hat", {"Hat"}, "HatItem"},
    };
    return table;
}

} // namespace

// A catalogue that is missing, unreadable or without Items leaves the map empty and raises no
// error. Apply then reports every item setting as a mistake, while the number words still work. If
// an address appears twice, the later entry wins.
CastLooks::CastLooks(const std::string& dataFolder) {
    auto text = io::Path::ReadFile(dataFolder + "/ItemList.json");
    auto list = text ? io::ParseJson(*text) : std::nullopt;
    if (!list || !list->is_object() || !list->contains("Items")) return;
    for (const Json& item : (*list)["Items"])
        if (item.is_object() && item.contains("Address") && item.contains("Type"))
            myTypes[item["Address"].get<std::string>()] = item["Type"].get<std::string>();
}

std::vector<std::string> CastLooks::Words() {
    std::vector<std::string> out;
    for (auto& w : Table()) out.push_back(w.word);
    return out;
}

// Changes fields in place and leaves alone what the look does not mention, apart from the head
// rule at the end. When a word is repeated, the later valid setting overwrites the earlier one.
std::vector<std::pair<int, std::string>> CastLooks::Apply(const CastMember& member, Json& fields) const {
    std::vector<std::pair<int, std::string>> mistakes;
    for (const LookSetting& s : member.look) {
        const LookWord* word = nullptr;
        for (auto& w : Table())
            if (s.word == w.word) word = &w;
        if (!word) {
            mistakes.emplace_back(s.line, "\"" + s.word + "\" is not a look word");
            continue;
        }
        // An empty item type marks a number word, so its value is not looked up in the catalogue.
        if (!*word->itemType) {
            float v = -1;
            auto [end, ec] = std::from_chars(s.value.data(), s.value.data() + s.value.size(), v);
            // The whole text must be used up, so "0.5x" is refused although it starts with a
            // number. The range test is written as a negation so that NaN, which from_chars
            // accepts, fails it too.
            if (ec != std::errc() || end != s.value.data() + s.value.size() || !(v >= 0 && v <= 1)) {
                mistakes.emplace_back(s.line, "the " + s.word + " is a number from 0 to 1, not " + s.value);
                continue;
            }
            // One word can fill several fields: an age of 0.3 sets all four wrinkle fields to 0.3.
            for (const char* f : word->fields) fields[f] = v;
            continue;
        }
        auto it = myTypes.find(s.value);
        // The address must exist, have the word's type and begin with its prefix. A lipstick
        // colour given for blushcolor has the right type, ColorItem, but fails on the prefix. An
        // empty prefix matches every address.
        if (it == myTypes.end() || it->second != word->itemType || !s.value.starts_with(word->prefix)) {
            mistakes.emplace_back(s.line, "the catalogue has no " + s.word + " " + s.value);
            continue;
        }
        for (const char* f : word->fields) fields[f] = s.value;
    }
    // A male body keeps its own head unless the look names another.
    if (!fields.contains("HeadShape") && fields.value("BodyShape", "").starts_with("Male"))
        fields["HeadShape"] = "MaleHeadShape01";
    return mistakes;
}

} // namespace bookforge

/*
 * Turns the mechanic lines of a book script into the fields of a Statement. FindMechanic picks a
 * row of the table by the line's first words and returns the rest of the line, which ReadMechanic
 * then splits and checks by the row's kind. ReadOptionKind does the like for the bracketed group
 * of a choice's option. The readers return an error text, and an empty string means success; after
 * an error the statement may be partly filled. Only the way a line is written is judged here,
 * while MechanicsCheck.cpp looks up the characters, items and styles it names.
 */
#include "Mechanics.h"

#include <charconv>
#include <cmath>
#include <regex>
#include <sstream>

namespace bookforge {

namespace {

using Kind = Statement::Kind;

// FindMechanic takes the first row that fits, so order matters once one row's words begin
// another's. A row "copy" set above "copy look" would take both copy statements. The last column
// doubles as the error text for a wrong line, so it has to change along with the checks in
// ReadMechanic.
const std::vector<MechanicForm>& Forms() {
    static const std::vector<MechanicForm> forms = {
        {"if", Kind::If, {}, "if <variable> <|>|<=|>=|=|!= <number>, or if <variable> = <value> [and ...]"},
        {"number", Kind::Number, {}, "number <variable> =|+|-|*|/ <number>"},
        {"log", Kind::Log, {}, "log <text>"},
        {"dress",
         Kind::Dress,
         {},
         "dress <Id> top=<item> bottom=<item> ... (top, bottom, shoes, onepiece, glasses, hat)"},
        {"makeup", Kind::Makeup, {}, "makeup <Id> lipstick=<item>/<colour>/<strength> ... (eyelashes=<item>/<colour>)"},
        {"copy look", Kind::CopyLook, {}, "copy look <from Id> <to Id>"},
        {"copy name", Kind::CopyName, {}, "copy name <from Id> <to Id>"},
        {"give", Kind::Give, {}, "give top=<item> ... (top, bottom, shoes, onepiece, hat)"},
        {"style", Kind::Style, {"pass", "fail"}, "style <Id> <STYLE> <lowest rating, 0 to 5>"},
        {"closet", Kind::Closet, {"continue", "cancel"}, "closet <STYLE> <rating, 1 to 5>"},
        {"wears", Kind::Wears, {"yes", "no"}, "wears all|any|top|bottom|shoes|onepiece|hat <property> <VALUE>"},
        {"body", Kind::Body, {"male", "female"}, "body <Id>"},
        {"customize", Kind::Customize, {}, "customize Player, or customize <lover Id> from <look Id>... [in order]"},
        {"variant", Kind::Variant, {}, "variant <set variant> <state>"},
        {"overlay", Kind::Overlay, {}, "overlay white|black|<picture> <opacity, 0 to 1> over|in|out <seconds>"},
        {"widget", Kind::Widget, {}, "widget <widget> [<seconds>]"},
        {"scenery", Kind::Scenery, {}, "scenery <tag> [at <mark>] [<variant> <state>]"},
        {"spawn", Kind::Spawn, {}, "spawn <object> at <mark>"},
        {"picture", Kind::Picture, {}, "picture <file>.png at <mark> [scale <n>]"},
        {"model", Kind::Model, {}, "model <file>.mesh [texture <file>.png] at <mark> [scale <n>]"},
    };
    return forms;
}

// The whole text must fit: a letter first, then letters, digits or underscores. "Look_2" passes,
// while "2nd", "top-hat" and an empty text do not.
bool IsName(const std::string& s) {
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*");
    return std::regex_match(s, pattern);
}

// Accepts the text only when all of it is one finite number, so "1.5x" and "+1" fail. from_chars
// would also read "inf" and "nan", which the isfinite test turns away. On failure the caller's
// value stays as it was, which lets callers preset a default.
bool IsNumber(const std::string& s, float* out = nullptr) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

// Splits at any run of white space. Quotes mean nothing here, so no name or value read through it
// can contain a space.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

/// "name=value" words into settings, each name at most once and among the allowed ones.
std::string ReadSettings(const std::vector<std::string>& words, size_t from, const std::vector<std::string>& allowed,
                         std::vector<Setting>& out) {
    for (size_t k = from; k < words.size(); ++k) {
        // Splits at the first equals sign, so "a=b=c" is the name "a" with the value "b=c". An
        // empty name or an empty value is refused.
        size_t eq = words[k].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == words[k].size())
            return "\"" + words[k] + "\" is not name=value";
        Setting s{words[k].substr(0, eq), words[k].substr(eq + 1)};
        if (std::find(allowed.begin(), allowed.end(), s.name) == allowed.end()) {
            std::string list;
            for (auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
            return "\"" + s.name + "\" is none of " + list;
        }
        // Compares with everything already in out, including settings that were there before the
        // call.
        for (auto& other : out)
            if (other.name == s.name) return s.name + " is named twice";
        out.push_back(std::move(s));
    }
    // A statement that takes settings needs at least one, so a line that stops before them is an
    // error too.
    return out.empty() ? "name at least one of them" : "";
}

// Taken from ClothingSlots so that the allowed names follow that table. The flag leaves glasses
// out for "give", whose component has no field for them.
std::vector<std::string> SlotNames(bool glasses) {
    std::vector<std::string> out;
    for (auto& slot : ClothingSlots())
        if (glasses || std::string(slot.name) != "glasses") out.push_back(slot.name);
    return out;
}

const std::vector<std::string> MAKEUP = {"eyelashes", "blush", "eyeshadow", "eyeliner", "lipstick"};

std::string ReadMakeup(const std::vector<std::string>& words, Statement& s) {
    if (std::string e = ReadSettings(words, 1, MAKEUP, s.settings); !e.empty()) return e;
    for (auto& setting : s.settings) {
        // Finds the first and second slash. In "rose/red/0.5" a is 4 and b is 8, so the strength
        // is "0.5". Without a first slash b stays npos too, because a + 1 would wrap to 0 and
        // search from the start again.
        size_t a = setting.value.find('/'), b = a == std::string::npos ? a : setting.value.find('/', a + 1);
        bool lashes = setting.name == "eyelashes";
        if (a == std::string::npos || (lashes ? b != std::string::npos : b == std::string::npos))
            return lashes ? "write eyelashes=<item>/<colour>" : "write " + setting.name + "=<item>/<colour>/<strength>";
        float strength = 0;
        // A third slash is caught here: in "rose/red/0.5/x" the strength reads "0.5/x", which is
        // no number.
        if (!lashes && (!IsNumber(setting.value.substr(b + 1), &strength) || strength < 0 || strength > 1))
            return "a strength runs from 0 to 1";
    }
    return "";
}

std::string ReadCondition(const std::vector<std::string>& words, Statement& s) {
    // Triples of variable, operator, value joined by "and"; numbers compare as numbers.
    static const std::vector<std::string> ops = {"<", ">", "<=", ">=", "=", "!="};
    // Steps by four: three words of a test and the "and" after it. "a = x and b = y" is read at k
    // = 0 and k = 4 and leaves six words in s.words, without the "and".
    for (size_t k = 0; k < words.size(); k += 4) {
        if (k + 2 >= words.size() || !IsName(words[k]) ||
            std::find(ops.begin(), ops.end(), words[k + 1]) == ops.end() ||
            (k + 3 < words.size() && words[k + 3] != "and"))
            return "write: if <variable> <|>|<=|>=|=|!= <number>, or if <variable> = <value> [and ...]";
        s.words.insert(s.words.end(), {words[k], words[k + 1], words[k + 2]});
    }
    if (s.words.empty()) return "write: if <variable> <op> <value>";
    // Only a single test can compare as a number. "coins >= 3" does, while "a = 1 and b = 2" is
    // kept as two text tests even though both values look like numbers.
    bool number = s.words.size() == 3 && IsNumber(s.words[2]);
    if (!number)
        for (size_t k = 0; k < s.words.size(); k += 3) {
            // Texts know only equality, and "!=" is allowed when it stands alone: "a != x" passes,
            // but "a != x and b = y" does not.
            if (s.words[k + 1] != "=" && !(s.words.size() == 3 && s.words[k + 1] == "!="))
                return "only numbers compare with " + s.words[k + 1] + "; texts join with = and \"and\"";
        }
    // Tells later readers of the statement how to take s.words, since the triples look the same in
    // both cases.
    s.value = number ? "number" : "text";
    return "";
}

} // namespace

// One table serves the allowed names, the outfit's field names and the catalogue labels. It is
// built on the first call and lives to the end of the program, so the reference and pointers into
// it stay valid.
const std::vector<Slot>& ClothingSlots() {
    static const std::vector<Slot> slots = {
        {"top", "myTopId", "top"},       {"onepiece", "myOnePieceId", "onepiece"}, {"bottom", "myBottomId", "bottom"},
        {"shoes", "myShoesId", "shoes"}, {"glasses", "myGlassesId", "glasses"},    {"hat", "myHatId", "hat"},
    };
    return slots;
}

// The two names are not always alike: "length" stands for PANTLENGTH. CheckMechanics puts
// "ItemProp+" before the second name to find the enumeration, so it must match the registered
// name.
const std::vector<std::pair<std::string, std::string>>& ClothingAttributes() {
    static const std::vector<std::pair<std::string, std::string>> attributes = {
        {"style", "STYLES"},    {"color", "COLORS"},      {"pattern", "PATTERN"},
        {"sleeves", "SLEEVES"}, {"length", "PANTLENGTH"}, {"heel", "HEEL"},
    };
    return attributes;
}

const MechanicForm* FindMechanic(const std::string& text, std::string& rest) {
    for (const MechanicForm& form : Forms()) {
        std::string words = form.words;
        // The space after the words keeps "iffy" from being read as "if". "copy look Ann Ben"
        // gives the rest "Ann Ben", and a bare "copy look" fits with an empty rest, so that
        // ReadMechanic can answer with the usage. When nothing fits, rest is left untouched.
        if (text == words || text.starts_with(words + " ")) {
            rest = text.size() > words.size() ? text.substr(words.size() + 1) : "";
            return &form;
        }
    }
    return nullptr;
}

std::string ReadMechanic(const MechanicForm& form, const std::string& rest, Statement& s) {
    // Set before any check, so the statement has its kind even when an error is returned.
    s.kind = form.kind;
    std::vector<std::string> w = Words(rest);
    auto usage = [&] { return std::string("write: ") + form.usage; };
    switch (form.kind) {
    case Kind::If: return ReadCondition(w, s);
    case Kind::Number:
        // The operator must be a word by itself: "coins + 5" is read and "coins+5" is not. The
        // length test is needed because find would also accept a longer piece of the list, such as
        // "+-".
        if (w.size() != 3 || !IsName(w[0]) || w[1].size() != 1 ||
            std::string("=+-*/").find(w[1]) == std::string::npos || !IsNumber(w[2]))
            return usage();
        if (w[1] == "/" && std::stof(w[2]) == 0) return "a division by 0 keeps the value as it is: leave it out";
        s.key = w[0];
        s.words = {w[1]};
        s.value = w[2];
        return "";
    // Keeps the rest of the line as written, with its inner spaces, instead of the split words.
    case Kind::Log: s.value = rest; return rest.empty() ? usage() : "";
    case Kind::Dress:
        if (w.empty() || !IsName(w[0])) return usage();
        s.words = {w[0]};
        return ReadSettings(w, 1, SlotNames(true), s.settings);
    case Kind::Makeup:
        if (w.empty() || !IsName(w[0])) return usage();
        s.words = {w[0]};
        return ReadMakeup(w, s);
    case Kind::CopyLook:
    case Kind::CopyName:
        if (w.size() != 2 || !IsName(w[0]) || !IsName(w[1])) return usage();
        if (w[0] == w[1]) return "a character copies from another";
        s.words = w;
        return "";
    // Names no character, so the settings start at the first word; "dress" starts at the second.
    case Kind::Give: return ReadSettings(w, 0, SlotNames(false), s.settings);
    case Kind::Style: {
        int rating = -1;
        // Comparing ptr with the end refuses trailing letters. A number too big for an int does
        // reach the end, but from_chars then leaves rating at -1, and the range test refuses it.
        // The starting value must therefore lie outside the allowed range.
        if (w.size() != 3 || !IsName(w[0]) || !IsName(w[1]) ||
            std::from_chars(w[2].data(), w[2].data() + w[2].size(), rating).ptr != w[2].data() + w[2].size() ||
            rating < 0 || rating > 5)
            return usage();
        s.words = {w[0], w[1]};
        s.value = w[2];
        return "";
    }
    case Kind::Closet: {
        int rating = 0;
        // Starts at 0, just below the allowed range, so that an overflowing number is refused here
        // as well.
        if (w.size() != 2 || !IsName(w[0]) ||
            std::from_chars(w[1].data(), w[1].data() + w[1].size(), rating).ptr != w[1].data() + w[1].size() ||
            rating < 1 || rating > 5)
            return usage();
        s.words = {w[0]};
        s.value = w[1];
        return "";
    }
    case Kind::Wears: {
        static const std::vector<std::string> which = {"all", "any", "top", "bottom", "shoes", "onepiece", "hat"};
        if (w.size() != 3 || std::find(which.begin(), which.end(), w[0]) == which.end() || !IsName(w[2]))
            return usage();
        for (auto& [written, name] : ClothingAttributes())
            if (written == w[1]) {
                // Stores the enumeration's name instead of the written one: "wears top color RED"
                // becomes top, COLORS, RED. Whether RED is a member is left to CheckMechanics.
                s.words = {w[0], name, w[2]};
                return "";
            }
        return "a property is style, color, pattern, sleeves, length or heel";
    }
    case Kind::Body:
        if (w.size() != 1 || !IsName(w[0])) return usage();
        s.words = w;
        return "";
    case Kind::Variant:
        if (w.size() != 2 || !IsName(w[0]) || !IsName(w[1])) return usage();
        s.words = w;
        return "";
    case Kind::Overlay: {
        float opacity = 0, seconds = 0;
        if (w.size() != 4 || (w[0] != "white" && !IsName(w[0])) || !IsNumber(w[1], &opacity) ||
            (w[2] != "over" && w[2] != "in" && w[2] != "out") || !IsNumber(w[3], &seconds))
            return usage();
        if (opacity <= 0 || opacity > 1) return "an overlay's opacity runs above 0 up to 1";
        if (seconds <= 0 || seconds > 10) return "an overlay lasts more than 0 and at most 10 seconds";
        // "overlay black 0.5 in 2" gives the words black and in, the value "0.5" as written, and 2
        // seconds as a number.
        s.words = {w[0], w[2]};
        s.value = w[1];
        s.seconds = seconds;
        return "";
    }
    case Kind::Widget: {
        float seconds = 1.5f;
        // With one word the preset 1.5 seconds stands, since IsNumber is not called.
        if (w.empty() || w.size() > 2 || !IsName(w[0]) || (w.size() == 2 && !IsNumber(w[1], &seconds))) return usage();
        if (seconds <= 0 || seconds > 10) return "a widget shows for more than 0 and at most 10 seconds";
        s.words = {w[0]};
        s.seconds = seconds;
        return "";
    }
    case Kind::Scenery: {
        // <tag> [at <mark>] [<variant> <state>]: the tag, the mark or none
        size_t k = w.size() >= 3 && w[1] == "at" ? 3 : 1;
        // k counts the words before the variant pair. "lamp at door light on" has k = 3 and five
        // words; "lamp light on" has k = 1 and three. A second word "at" with a third after it is
        // read as the mark, so "lamp at on" moves the lamp to the mark "on".
        if (w.empty() || (w.size() != k && w.size() != k + 2)) return usage();
        for (auto& word : w)
            if (!IsName(word)) return usage();
        if (w.size() == 1) return "a scenery statement moves the piece or switches a variant of it";
        // The second word is empty when no mark is given, so s.words has two entries either way.
        s.words = {w[0], k == 3 ? w[2] : ""};
        if (w.size() == k + 2) s.settings = {{w[k], w[k + 1]}};
        return "";
    }
    case Kind::Spawn:
        if (w.size() != 3 || !IsName(w[0]) || w[1] != "at" || !IsName(w[2])) return usage();
        s.words = {w[0], w[2]};
        return "";
    case Kind::Picture:
    case Kind::Model: {
        // <file> [texture <file>] at <mark> [scale <n>]: the file, the mark, the texture
        bool model = form.kind == Kind::Model;
        const char* ending = model ? ".mesh" : ".png";
        size_t k = 1;
        std::string texture;
        if (model && w.size() > 2 && w[1] == "texture") {
            texture = w[2];
            k = 3;
        }
        float scale = 1;
        // k is the place of "at". In "chair.mesh texture wood.png at door scale 2" it is 3, and
        // the seven words make k + 4, so the scale is the last word. Any other length than k + 2
        // or k + 4 is refused.
        if (w.empty() || w.size() < k + 2 || w[k] != "at" || !IsName(w[k + 1]) ||
            (w.size() != k + 2 && (w.size() != k + 4 || w[k + 2] != "scale" || !IsNumber(w[k + 3], &scale))))
            return usage();
        if (scale <= 0) return "a scale is above 0";
        // The ending is tested first, so the cut cannot run below zero. What remains may hold no
        // dot or slash, which refuses "a.b.png" and "art/a.png", and a bare ".png" fails for
        // having no name.
        auto chapterFile = [](const std::string& name, const char* end) {
            static const std::regex pattern("[A-Za-z0-9_-]+");
            return name.ends_with(end) &&
                   std::regex_match(name.substr(0, name.size() - std::string(end).size()), pattern);
        };
        if (!chapterFile(w[0], ending))
            return std::string("a chapter file is named with letters, digits, _ and -, ending in ") + ending;
        if (!texture.empty() && !chapterFile(texture, ".png"))
            return "a texture is a chapter file named with letters, digits, _ and -, ending in .png";
        // The texture is the third word and stays empty for a picture or for a model without one.
        s.words = {w[0], w[k + 1], texture};
        s.value = w.size() == k + 4 ? w[k + 3] : "1";
        return "";
    }
    case Kind::Customize: {
        if (w.empty() || !IsName(w[0])) return usage();
        bool player = w[0] == "Player";
        s.value = "shuffled";
        // The closing "in order" is cut off before the looks are read, or both words would count
        // as look names. The cut can leave w empty, which is why player is worked out beforehand.
        if (w.size() >= 2 && w[w.size() - 2] == "in" && w.back() == "order") {
            s.value = "in order";
            w.resize(w.size() - 2);
        }
        // Leaves s.words empty for the player; Checker takes an empty list as this case.
        if (player)
            return w.size() == 1 && s.value == "shuffled" ? "" : "the player's own look offers no looks to pick";
        if (w.size() < 3 || w[1] != "from") return "a love interest's look is picked: " + usage();
        s.words.assign(w.begin(), w.end());
        // "Ann from LookA LookB" becomes Ann, LookA, LookB.
        s.words.erase(s.words.begin() + 1); // the lover, then the looks offered
        for (auto& id : s.words)
            if (!IsName(id)) return usage();
        return "";
    }
    default: return usage();
    }
}

std::string ReadOptionKind(const std::string& group, OptionKind& option) {
    std::vector<std::string> w = Words(group);
    if (w.empty()) return "an empty [ ]";
    // Any type but NORMAL means that an earlier group has set the kind, so "[closet]" followed by
    // "[mood BOLD 2]" is an error at the second call.
    if (option.type != "NORMAL") return "an option is of one kind";
    if (w[0] == "closet" && w.size() == 1) {
        option.type = "CLOSET";
        return "";
    }
    if (w[0] == "mood") {
        static const std::vector<std::string> moods = {"ROMANTIC", "BOLD", "EMPATHETIC", "BRASH"};
        int cost = 0;
        // cost starts at 0 for the same reason as the ratings above: a number that overflows
        // leaves it there and fails the lower bound.
        if (w.size() != 3 || std::find(moods.begin(), moods.end(), w[1]) == moods.end() ||
            std::from_chars(w[2].data(), w[2].data() + w[2].size(), cost).ptr != w[2].data() + w[2].size() || cost < 1)
            return "write [mood ROMANTIC|BOLD|EMPATHETIC|BRASH <charms, 1 or more>]";
        option.type = "MOOD";
        option.mood = w[1];
        option.cost = cost;
        return "";
    }
    if (w[0] == "rating") {
        if (w.size() < 2 || w.size() > 3 || !IsName(w[1]) || (w.size() == 3 && w[2] != "last"))
            return "write [rating <STYLE>], or [rating <STYLE> last] for the outfit worn before the last change";
        option.type = "STYLERATING";
        option.style = w[1];
        option.outfit = w.size() == 3 ? "LAST_OUTFIT" : "CURRENT_OUTFIT";
        return "";
    }
    if (w[0] == "buy") {
        // buy <slot>=<item>... [as <variable>=<value>]: the option's price buys the pieces
        size_t end = w.size();
        // For "buy top=RedTop as shirt=red" the stored key is shirt, the stored value is red, and
        // end drops from 4 to 2, so that only "top=RedTop" is read as a piece. "buy as shirt=red"
        // leaves no pieces and is refused by ReadSettings.
        if (w.size() >= 3 && w[w.size() - 2] == "as") {
            size_t eq = w.back().find('=');
            if (eq == std::string::npos || !IsName(w.back().substr(0, eq)) || eq + 1 == w.back().size())
                return "write as <variable>=<value>";
            option.storedKey = w.back().substr(0, eq);
            option.storedValue = w.back().substr(eq + 1);
            end = w.size() - 2;
        }
        std::vector<Setting> pieces;
        std::vector<std::string> allowed = SlotNames(true);
        if (std::string e =
                ReadSettings(std::vector<std::string>(w.begin(), w.begin() + long(end)), 1, allowed, pieces);
            !e.empty())
            return e;
        // Set only once the pieces are accepted, so a failed group leaves the type NORMAL.
        option.type = "CLOTHING";
        for (auto& p : pieces) option.pieces.emplace_back(p.name, p.value);
        return "";
    }
    return "an option's [ ] is if, buy, mood, closet or rating";
}

} // namespace bookforge

/*
 * Turns the text of a book script into a tree of scenes and statements, and collects every mistake
 * as a message with file and line instead of stopping at the first. ReadScript cuts the text into
 * numbered, trimmed lines with their indentation, and a Reader then walks them once with the
 * single cursor myAt, which moves only forward. Indentation carries the nesting: ReadBlock reads
 * statements at one depth, ReadStatement hands the deeper lines to the branch readers, and those
 * call ReadBlock again for each body. The tree is filled even where lines are wrong, so a caller
 * has to look at the errors before using it.
 */
#include "Script.h"
#include "DirectionScript.h"
#include "Mechanics.h"

#include <charconv>
#include <cmath>
#include <regex>
#include <sstream>

namespace bookforge {

namespace {

// One line that holds script: its number in the file counted from 1, its count of leading spaces,
// and its text without surrounding blanks. Blank lines and # lines never become one.
struct Line {
    int number = 0;
    int indent = 0;
    std::string text;
};

// Also strips "\r", so files with Windows line ends read the same. A text of blanks alone has no
// first character to keep and gives an empty string, which is tested before substr because a start
// of npos would throw.
std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The first word and the rest, trimmed.
std::pair<std::string, std::string> Split(const std::string& text) {
    // Cuts at the first space only; further spaces go with Trim, so "wait   2s" gives "wait" and
    // "2s". A lone word has an empty rest.
    size_t space = text.find(' ');
    if (space == std::string::npos) return {text, ""};
    return {text.substr(0, space), Trim(text.substr(space + 1))};
}

// The whole text must match, so a name followed by anything else, even a space, is refused.
// ReadSetting relies on this to tell a bare "lover Id" from one with settings.
bool IsIdentifier(const std::string& s) {
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*");
    return std::regex_match(s, pattern);
}

// Holds references to the caller's book and errors, so both must outlive it. myLines keeps its
// size after construction, which is why methods can hold a reference to a Line while myAt moves
// on.
class Reader {
public:
    Reader(BookScript& book, std::vector<Line> lines, std::vector<std::string>& errors)
        : myBook(book), myLines(std::move(lines)), myErrors(errors) {}

    // ReadBook leaves myAt on its line, so it is stepped over here, while ReadScene moves past its
    // heading and its whole story by itself.
    void Read() {
        while (myAt < myLines.size()) {
            const Line& line = myLines[myAt];
            auto [word, rest] = Split(line.text);
            if (line.indent != 0) {
                Error(line, "unexpected indentation");
                ++myAt;
            } else if (word == "book") {
                ReadBook(line, rest);
                ++myAt;
            } else if (word == "scene") {
                ReadScene(line, rest);
            } else {
                // Reached only before the first scene: once a scene has begun, ReadBlock takes
                // each line as part of its story until the next "scene".
                Error(line, "a script begins with \"book\" and its scenes with \"scene\"");
                ++myAt;
            }
        }
        if (myBook.series.empty()) myErrors.push_back(myBook.file + ":1: no \"book\" line");
        if (myBook.scenes.empty()) myErrors.push_back(myBook.file + ":1: no scenes");
    }

private:
    BookScript& myBook;
    std::vector<Line> myLines;
    std::vector<std::string>& myErrors;
    size_t myAt = 0;

    void Error(const Line& line, const std::string& message) { Error(line.number, message); }
    void Error(int line, const std::string& message) {
        myErrors.push_back(myBook.file + ":" + std::to_string(line) + ": " + message);
    }

    void ReadBook(const Line& line, const std::string& rest) {
        // Missing words leave their fields empty, and the patterns below then refuse them.
        std::istringstream in(rest);
        in >> myBook.series >> myBook.book >> myBook.chapter;
        static const std::regex series("SR[0-9]{4}"), book("BK[0-9]{4}"), chapter("CH[0-9]{4}");
        if (!std::regex_match(myBook.series, series) || !std::regex_match(myBook.book, book) ||
            !std::regex_match(myBook.chapter, chapter))
            Error(line, "write the book as: book SR0001 BK0000 CH0000");
    }

    void ReadScene(const Line& line, const std::string& rest) {
        SceneScript scene;
        scene.line = line.number;
        scene.id = rest;
        static const std::regex id("SN[0-9]{4}");
        if (!std::regex_match(scene.id, id)) Error(line, "a scene is named SN and four digits, as SN0000");
        // The scene being read is not in the list yet, so it can't be found as its own duplicate.
        for (auto& other : myBook.scenes)
            if (other.id == scene.id) Error(line, "scene " + scene.id + " is written twice");
        // The heading must be passed first, because ReadSetting expects myAt to stand on the
        // setting it is given.
        ++myAt;
        // The scene's settings come first, then its story.
        while (myAt < myLines.size() && myLines[myAt].indent == 0 && ReadSetting(scene, myLines[myAt])) ++myAt;
        scene.statements = ReadBlock(0);
        if (scene.statements.empty()) Error(line, "scene " + scene.id + " tells nothing");
        myBook.scenes.push_back(std::move(scene));
    }

    // True means the line was a setting, even a badly written one, so that the settings after it
    // are still read; false marks the first line of the story. On return myAt stands on the last
    // line used, and the caller's step moves past it.
    bool ReadSetting(SceneScript& scene, const Line& line) {
        auto [word, rest] = Split(line.text);
        std::string* field = word == "stage"     ? &scene.set
                             : word == "time"    ? &scene.time
                             : word == "weather" ? &scene.weather
                             : word == "outfit"  ? &scene.outfit
                             : word == "loading" ? &scene.loading
                             : word == "music"   ? &scene.music
                                                 : nullptr;
        // These settings are plain text kept as written. A setting given twice keeps the later
        // value.
        if (field) {
            if (rest.empty()) Error(line, "\"" + word + "\" needs a value");
            *field = rest;
            return true;
        }
        if (word == "loadtext") {
            std::string error;
            bool personal = false;
            scene.loadText = SplitVariants(rest, personal, error);
            scene.loadTextLine = line.number;
            if (!error.empty()) Error(line, error);
            return true;
        }
        if (word == "lover") {
            // lover Id [slot=item ...]: a love interest, dressed as written when the scene starts
            // read as "dress Id ...", whose settings are the same; a lover may keep what they wear
            Statement dress;
            std::string after;
            // Puts "dress" in front so that the mechanics table does the parsing: "lover Ines
            // top=Jacket01Black" is read as "dress Ines top=Jacket01Black". The result of
            // FindMechanic is used directly, so the table has to keep a form for "dress".
            std::string error = ReadMechanic(*FindMechanic("dress " + rest, after), after, dress);
            // A bare id is a complete lover, so whatever "dress" reports about it is dropped. The
            // id must still have arrived in dress.words, which the next test checks.
            if (IsIdentifier(rest)) error.clear();
            if (!error.empty() || dress.words.empty())
                Error(line, "write a love interest as: lover Id [top=<item> ...]");
            else scene.lovers.push_back({line.number, dress.words[0], dress.settings});
            return true;
        }
        if (word == "cast" || word == "look") {
            // cast Id "Full Name" Pronoun [BodyShape]; a "look" is written the same way: a look the
            // player may pick for a love interest, never on stage
            static const std::regex pattern(R"re(([A-Za-z][A-Za-z0-9_]*)\s+"([^"]+)"\s+(\w+)(?:\s+(\w+))?)re");
            std::smatch m;
            if (!std::regex_match(rest, m, pattern)) {
                Error(line, "write a cast member as: " + word + " Id \"Name\" Male|Female|Nonbinary [BodyShape]");
                return true;
            }
            // An omitted body shape is an unmatched group and becomes an empty string. The empty
            // list at the end is the look, filled by the lines below.
            scene.cast.push_back({line.number, m[1], m[2], m[3], m[4], word == "cast", {}});
            // The look follows on lines indented under the cast line, as pairs of a word and its choice.
            while (myAt + 1 < myLines.size() && myLines[myAt + 1].indent > 0) {
                // Steps before reading, so that myAt ends on the last look line and not after it,
                // as the caller's own step requires.
                const Line& look = myLines[++myAt];
                std::istringstream words(look.text);
                std::string word, value;
                words >> word;
                // A leading "look" is optional: "look hair BobHair01" and "hair BobHair01" both
                // store hair with BobHair01.
                if (word == "look") words >> word;
                // The word is cleared before each read because extraction at the end of the stream
                // leaves the string untouched. Without that, the last word would come round again
                // and be reported as lacking its choice.
                for (; !word.empty(); word.clear(), words >> word) {
                    if (!(words >> value)) {
                        Error(look, "write a look as pairs of a word and its choice: hair BobHair01 top Shirt01White");
                        break;
                    }
                    scene.cast.back().look.push_back({look.number, word, value});
                }
            }
            return true;
        }
        return false;
    }

    /// The statements at exactly this indentation, with their nested branches.
    std::vector<Statement> ReadBlock(int indent) {
        // A line further out ends the block and stays unread for the caller. At indentation 0
        // nothing is further out, so there the next "scene" ends it.
        std::vector<Statement> out;
        while (myAt < myLines.size()) {
            const Line& line = myLines[myAt];
            if (line.indent < indent) break;
            if (indent == 0 && Split(line.text).first == "scene") break;
            // Deeper lines that the statement before them did not take as branches end up here,
            // each reported on its own.
            if (line.indent > indent) {
                Error(line, "unexpected indentation");
                ++myAt;
                continue;
            }
            // Moves on before reading the statement, because ReadStatement and the branch readers
            // expect myAt on the line after the head.
            ++myAt;
            out.push_back(ReadStatement(line));
        }
        return out;
    }

    // The order of the tests decides the meaning: a single name and a colon make a spoken line
    // before any statement word is looked at, and the words handled here come before the mechanics
    // table and the directions. A line nobody recognises still returns a statement, along with its
    // error.
    Statement ReadStatement(const Line& line) {
        Statement s;
        s.line = line.number;
        static const std::regex say(R"(([A-Za-z][A-Za-z0-9_]*)(?:\s*\(([^)]*)\))?:\s*(.*))");
        std::smatch m;
        std::string text = line.text;
        // For narration the pattern is never tried, so m holds nothing and must not be read in
        // that case.
        if (text.starts_with(">") || std::regex_match(text, m, say)) {
            s.kind = Statement::Kind::Say;
            std::string body;
            if (text.starts_with(">")) {
                s.style = "Narration";
                body = Trim(text.substr(1));
            } else {
                s.speaker = m[1];
                s.style = "Speak";
                std::stringstream manner(m[2].str());
                // Without parentheses the group is unmatched and the loop doesn't run. Items go to
                // ReadManner as cut at the commas, including a space after a comma.
                for (std::string item; m[2].matched && std::getline(manner, item, ',');) {
                    std::string error;
                    ReadManner(item, s, error);
                    if (!error.empty()) Error(line, error);
                }
                body = m[3];
            }
            // The time must close the line: "Come here [2.5s]" gives 2.5 seconds and the text
            // "Come here". Brackets elsewhere stay part of the text.
            static const std::regex timed(R"((.*?)\s*\[([0-9.]+)s\])");
            std::smatch t;
            if (std::regex_match(body, t, timed)) {
                // The match points into body: read all of it before body changes.
                s.seconds = Seconds(line, t[2]);
                body = t[1];
            }
            std::string error;
            s.text = SplitVariants(Trim(body), s.personal, s.subject, error);
            if (!error.empty()) Error(line, error);
            // Also catches a line that was nothing but a time, as its body is empty once the time
            // is taken off. Only the first variant is looked at.
            if (s.text[0].empty()) Error(line, "an empty line");
            return s;
        }
        auto [word, rest] = Split(text);
        std::istringstream in(rest);
        if (word == "choice" || word == "when") {
            s.kind = word == "choice" ? Statement::Kind::Choice : Statement::Kind::When;
            s.key = rest;
            if (s.kind == Statement::Kind::When && !IsIdentifier(rest)) Error(line, "write: when <variable>");
            if (s.kind == Statement::Kind::Choice && !rest.empty()) Error(line, "write \"choice\" alone");
            ReadBranches(line, s);
        } else if (word == "set" || word == "add") {
            s.kind = word == "set" ? Statement::Kind::Set : Statement::Kind::Add;
            in >> s.key >> s.value;
            // A value is a single word, so a third word that can be read means the line is wrong,
            // as in "set trust 2 now".
            std::string extra;
            if (!IsIdentifier(s.key) || s.value.empty() || (in >> extra))
                Error(line, "write: " + word + " <variable> <value>");
            // Used only to check that the value is a number, where zero and negatives are allowed;
            // the result is dropped and the value stays text.
            if (s.kind == Statement::Kind::Add) Seconds(line, s.value, true);
        } else if (word == "wait") {
            s.kind = Statement::Kind::Wait;
            // The "s" is optional: "wait 2s" and "wait 2" both give 2.
            s.seconds = Seconds(line, rest.ends_with("s") ? rest.substr(0, rest.size() - 1) : rest);
        } else if (word == "next") {
            s.kind = Statement::Kind::Next;
            s.value = rest;
        } else if (word == "end") {
            s.kind = Statement::Kind::End;
            s.value = rest;
            if (rest != "chapter" && rest != "story") Error(line, "write \"end chapter\" or \"end story\"");
        } else if (std::string after; const MechanicForm* form = FindMechanic(text, after)) {
            // ReadMechanic parses what FindMechanic left in after. Of these forms, only an "if"
            // and those with ways take nested lines.
            if (std::string error = ReadMechanic(*form, after, s); !error.empty()) Error(line, error);
            if (s.kind == Statement::Kind::If) ReadThenElse(line, s);
            else if (!form->ways.empty()) ReadWays(line, s, form->ways);
        } else if (std::string error; ReadDirection(text, s, error)) {
            if (!error.empty()) Error(line, error);
        } else {
            Error(line, "neither a line (Name: text, > narration) nor a statement");
        }
        return s;
    }

    /// The lines further in under an "if", and those under an "else" at its own indentation.
    void ReadThenElse(const Line& head, Statement& s) {
        // The first pass takes the body under the "if". Only then can the second look for "else",
        // since myAt now stands on the first line not further in. The "then" branch is stored even
        // when empty, so it is always the first.
        for (const char* way : {"then", "else"}) {
            Branch b;
            b.line = head.number;
            b.value = way;
            if (std::string(way) == "else") {
                if (myAt >= myLines.size() || myLines[myAt].indent != head.indent || myLines[myAt].text != "else")
                    break;
                b.line = myLines[myAt++].number;
            }
            // The first line of a body sets its indentation; any depth beyond the head will do.
            if (myAt < myLines.size() && myLines[myAt].indent > head.indent) b.body = ReadBlock(myLines[myAt].indent);
            else Error(b.line, std::string("nothing under the ") + (b.value == "then" ? "if" : "else"));
            s.branches.push_back(std::move(b));
        }
    }

    /// A test's "- way" branches; a way without one goes on after the test.
    void ReadWays(const Line& head, Statement& s, const std::vector<std::string>& ways) {
        while (myAt < myLines.size() && myLines[myAt].indent > head.indent) {
            const Line& line = myLines[myAt++];
            // A line without a dash is looked up as an empty way, so it is reported with the list
            // of expected ones, such as "- yes or - no".
            std::string way = line.text.starts_with("-") ? Trim(line.text.substr(1)) : "";
            if (std::find(ways.begin(), ways.end(), way) == ways.end()) {
                std::string list;
                for (auto& w : ways) list += (list.empty() ? "- " : " or - ") + w;
                Error(line, "expected " + list);
                continue;
            }
            for (auto& b : s.branches)
                if (b.value == way) Error(line, "- " + way + " is written twice");
            Branch b;
            b.line = line.number;
            b.value = way;
            // Unlike an "if", a way may have no lines under it; its branch then has an empty body.
            if (myAt < myLines.size() && myLines[myAt].indent > line.indent) b.body = ReadBlock(myLines[myAt].indent);
            s.branches.push_back(std::move(b));
        }
    }

    /// "- option" lines one step in, each with its own block further in.
    void ReadBranches(const Line& head, Statement& s) {
        int indent = -1;
        while (myAt < myLines.size() && myLines[myAt].indent > head.indent) {
            const Line& line = myLines[myAt];
            // The first option sets the indentation, and later ones must match it exactly. Other
            // lines are reported and skipped.
            if (indent < 0) indent = line.indent;
            if (line.indent != indent || !line.text.starts_with("-")) {
                Error(line, "expected \"- \" and an option");
                ++myAt;
                continue;
            }
            ++myAt;
            Branch b;
            b.line = line.number;
            std::string text = Trim(line.text.substr(1));
            if (s.kind == Statement::Kind::When) {
                b.value = text;
                if (text.empty()) Error(line, "a case needs a value");
            } else {
                // Trailing "[...]" groups: a condition and what the option costs or shows.
                static const std::regex group(R"((.*?)\s*\[([^\[\]]*)\]\s*)");
                static const std::regex condition(R"(if\s+([A-Za-z][A-Za-z0-9_]*)\s*=\s*(.+))");
                std::smatch m, c;
                // The pattern must reach the end of the text, so each pass takes off the last
                // group: "Stay [A] [if trust = high]" first gives the condition trust with high
                // and leaves "Stay [A]", and the next pass takes A. Groups are therefore read from
                // right to left.
                while (std::regex_match(text, m, group)) {
                    // Copied before text changes, because m points into text.
                    std::string inside = Trim(m[2]);
                    text = m[1];
                    if (std::regex_match(inside, c, condition)) {
                        if (!b.key.empty()) Error(line, "an option has one condition");
                        b.key = c[1];
                        b.keyValue = Trim(c[2]);
                    } else if (std::string error = ReadOptionKind(inside, b.option); !error.empty()) {
                        Error(line, error);
                    }
                }
                // Tested after all groups are read, since the condition and the kind may come in
                // either order.
                if (!b.key.empty() && (b.option.type == "MOOD" || b.option.type == "STYLERATING"))
                    Error(line, "a mood or rating option is always offered: it takes no [if ...]");
                bool personal = false;
                std::string error;
                b.label = SplitVariants(Trim(text), personal, error);
                if (!error.empty()) Error(line, error);
                if (personal)
                    Error(line, "an option shows the same words to every player: write it without {...|...|...}");
                if (b.label[0].empty()) Error(line, "an option without text");
            }
            if (myAt < myLines.size() && myLines[myAt].indent > indent) b.body = ReadBlock(myLines[myAt].indent);
            s.branches.push_back(std::move(b));
        }
        // Counts the branches stored, so lines refused above do not help to reach two.
        if (s.branches.size() < 2) Error(head, "a " + Split(head.text).first + " needs two options or more");
    }

    // The whole text must be a finite number, so "2x", "inf" and "nan" are refused, as is a
    // leading plus sign, which from_chars does not accept. After an error it returns 1, since 0 on
    // a spoken line would mean waiting for a tap.
    float Seconds(const Line& line, const std::string& text, bool anySign = false) {
        float v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || (!anySign && v <= 0)) {
            Error(line, "\"" + text + "\" is not " + (anySign ? "a number" : "a positive number of seconds"));
            return 1;
        }
        return v;
    }
};

} // namespace

// For callers that don't need to know whose pronoun the text follows.
Variants SplitVariants(const std::string& text, bool& personal, std::string& error) {
    std::string subject;
    return SplitVariants(text, personal, subject, error);
}

// Builds the three texts side by side: plain parts go to all of them, and each group gives one
// part to each. "Ask {him|her|them} now" becomes "Ask him now", "Ask her now" and "Ask them now".
// After an error the result holds only what came before the faulty group. error is written only on
// a mistake, so pass it in empty.
Variants SplitVariants(const std::string& text, bool& personal, std::string& subject, std::string& error) {
    Variants out;
    subject.clear();
    personal = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('{', at);
        std::string plain = text.substr(at, open == std::string::npos ? std::string::npos : open - at);
        for (auto& v : out) v += plain;
        if (open == std::string::npos) break;
        // The first closing brace ends the group, so groups do not nest.
        size_t close = text.find('}', open);
        if (close == std::string::npos) {
            error = "a \"{\" without its \"}\"";
            return out;
        }
        std::string group = text.substr(open + 1, close - open - 1);
        static const std::regex named(R"(\s*([A-Za-z][A-Za-z0-9_]*)\s*:\s*(.*))");
        std::smatch m;
        std::string whose = "Player";
        if (std::regex_match(group, m, named)) {
            // The name is read before group is replaced, because m points into group. "{Rowan:
            // he|she|they}" leaves Rowan and "he|she|they".
            whose = m[1];
            group = m[2];
        }
        // An unnamed group counts as the Player's, so it can't share a text with one that names
        // Rowan.
        if (!subject.empty() && subject != whose) {
            error = "one line follows one character's pronoun, not " + subject + "'s and " + whose + "'s";
            return out;
        }
        subject = whose;
        // Exactly two bars are required. In "he|she|they" they stand at 2 and 6, which gives "he",
        // three letters from 3 for "she", and the rest from 7 for "they". A part may be empty.
        size_t a = group.find('|'), b = a == std::string::npos ? a : group.find('|', a + 1);
        if (b == std::string::npos || group.find('|', b + 1) != std::string::npos) {
            error = "write pronoun variants as {male|female|nonbinary}";
            return out;
        }
        out[0] += group.substr(0, a);
        out[1] += group.substr(a + 1, b - a - 1);
        out[2] += group.substr(b + 1);
        personal = true;
        at = close + 1;
    }
    return out;
}

BookScript ReadScript(const std::string& file, const std::string& text, std::vector<std::string>& errors) {
    BookScript book;
    book.file = file;
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // A tab anywhere in the line, even in a comment, drops the whole line, because indentation
        // is counted in spaces alone. The line still counts in the numbering.
        if (raw.find('\t') != std::string::npos) {
            errors.push_back(file + ":" + std::to_string(number) + ": indent with spaces, not tabs");
            continue;
        }
        std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed.starts_with("#")) continue;
        // The trimmed text is not empty here, so a character other than a space is sure to be
        // found.
        lines.push_back({number, int(raw.find_first_not_of(' ')), trimmed});
    }
    Reader(book, std::move(lines), errors).Read();
    return book;
}

} // namespace bookforge

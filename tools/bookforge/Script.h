#pragma once
// A book script: the short, readable form in which a chapter is written (see docs/book-scripts.md).
// Read into a tree of scenes and statements that keep their line numbers, so that every mistake
// found later can name the file and line.

#include <array>
#include <string>
#include <vector>

namespace bookforge {

/// A text in its three pronoun variants: Male, Female, Nonbinary.
using Variants = std::array<std::string, 3>;

struct Statement;

struct Branch {
    int line = 0;
    Variants label;       // a choice's option text
    std::string value;    // a "when" case's value
    std::string key;      // a choice option's condition: the variable ...
    std::string keyValue; // ... and the value it must hold
    std::vector<Statement> body;
};

struct Statement {
    enum class Kind { Say, Choice, When, Set, Add, Wait, Next, End, Direct, Act };
    Kind kind = Kind::Say;
    int line = 0;
    // Say
    std::string speaker;         // a cast id, "Player", or empty for narration
    std::string style = "Speak"; // Speak, Narration, Think, Machine
    Variants text;
    bool personal = false; // the text has pronoun variants: its subject is the player
    float seconds = 0;     // 0: waits for a tap; else moves on by itself after that long
    std::string acting;    // a line's manner or an action's verb, as the acting table names it
    std::string addressee; // whom the line is said to; empty lets the direction decide
    // Direct (a direction for the lines that follow) and Act (a beat of its own): the words after
    // the statement's word, e.g. "shot close Ines" gives key "shot" and words {"close", "Ines"}
    std::vector<std::string> words;
    // Set, Add, When, Next, End, Wait
    std::string key, value;
    std::vector<Branch> branches;
};

/// One choice of a cast member's look: a look word and its catalogue item or value.
struct LookSetting {
    int line = 0;
    std::string word, value;
};

struct CastMember {
    int line = 0;
    std::string id, name, pronoun, bodyShape;
    std::vector<LookSetting> look;
};

struct SceneScript {
    int line = 0;
    std::string id;
    std::string set, time = "Dawn", weather = "Clear", outfit = "LastSceneOutfit", loading, music;
    Variants loadText;
    int loadTextLine = 0;
    std::vector<CastMember> cast;
    std::vector<Statement> statements;
};

struct BookScript {
    std::string file;
    std::string series, book, chapter;
    std::vector<SceneScript> scenes;
};

/// Reads a script; mistakes are appended as "file:line: message".
BookScript ReadScript(const std::string& file, const std::string& text, std::vector<std::string>& errors);

/// "{he|she|they}" groups split into the three variants; plain text gives three equal ones.
Variants SplitVariants(const std::string& text, bool& personal, std::string& error);

} // namespace bookforge

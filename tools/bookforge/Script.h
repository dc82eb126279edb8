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
    enum class Kind { Say, Choice, When, Set, Add, Wait, Next, End };
    Kind kind = Kind::Say;
    int line = 0;
    // Say
    std::string speaker;         // a cast id, "Player", or empty for narration
    std::string style = "Speak"; // Speak, Narration, Think, Machine
    Variants text;
    bool personal = false; // the text has pronoun variants: its subject is the player
    float seconds = 0;     // 0: waits for a tap; else moves on by itself after that long
    // Set, Add, When, Next, End, Wait
    std::string key, value;
    std::vector<Branch> branches;
};

struct CastMember {
    int line = 0;
    std::string id, name, pronoun, bodyShape;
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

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

/// What a choice's option costs or shows besides its text (see Mechanics.h).
struct OptionKind {
    std::string type = "NORMAL";                             // NORMAL, CLOTHING, CLOSET, MOOD or STYLERATING
    std::vector<std::pair<std::string, std::string>> pieces; // CLOTHING: slot and item, in the order written
    std::string mood, style, outfit = "CURRENT_OUTFIT";      // MOOD's mood; STYLERATING's style and outfit
    int cost = 0;                                            // MOOD: charms
    std::string storedKey, storedValue;                      // CLOTHING: the variable the purchase records
};

struct Branch {
    int line = 0;
    Variants label;       // a choice's option text
    std::string value;    // a "when" case's value, or the way out of a test ("pass", "yes", "male" ...)
    std::string key;      // a choice option's condition: the variable ...
    std::string keyValue; // ... and the value it must hold
    OptionKind option;
    std::vector<Statement> body;
};

/// One "key=value" word of a statement, as "top=Jacket01Black".
struct Setting {
    std::string name, value;
};

struct Statement {
    enum class Kind {
        Say,
        Choice,
        When,
        Set,
        Add,
        Wait,
        Next,
        End,
        // Story mechanics (Mechanics.h): one table there reads them and one switch in the forge emits them.
        If,
        Number,
        Log,
        Dress,
        Makeup,
        CopyLook,
        CopyName,
        Give,
        Style,
        Closet,
        Wears,
        Body,
        Customize,
        Variant,
        // Staging: what the stage shows besides the cast (Mechanics.h reads them too).
        Overlay,
        Widget,
        Scenery,
        Spawn,
        Picture,
        Model,
        // Direction (DirectionScript.h): a direction for the lines that follow, and a beat of its own.
        Direct,
        Act,
    };
    Kind kind = Kind::Say;
    int line = 0;
    // Say
    std::string speaker;         // a cast id, "Player", or empty for narration
    std::string style = "Speak"; // Speak, Narration, Think, Machine
    Variants text;
    bool personal = false; // the text has pronoun variants, of the subject's pronoun
    std::string subject;   // whose pronoun chooses the variant: "Player" unless a group names another
    float seconds = 0;     // 0: waits for a tap; else moves on by itself after that long
    std::string acting;    // a line's manner or an action's verb, as the acting table names it
    std::string addressee; // whom the line is said to; empty lets the direction decide
    // Set, Add, When, Next, End, Wait
    std::string key, value;
    std::vector<Branch> branches;
    // Story mechanics: the characters named, the words and the key=value settings after them; a
    // direction's words after its statement word ("shot close Ines": key "shot", words close, Ines)
    std::vector<std::string> words;
    std::vector<Setting> settings;
};

/// One choice of a cast member's look: a look word and its catalogue item or value.
struct LookSetting {
    int line = 0;
    std::string word, value;
};

struct CastMember {
    int line = 0;
    std::string id, name, pronoun, bodyShape;
    bool onStage = true; // false for a look the player may choose for a love interest: never staged
    std::vector<LookSetting> look;
};

/// A love interest of the scene: the player chooses their look, and the book keeps it.
struct Lover {
    int line = 0;
    std::string id;
    std::vector<Setting> outfit; // what they wear when the scene starts; unnamed slots stay as they were
};

struct SceneScript {
    int line = 0;
    std::string id;
    std::string set, time = "Dawn", weather = "Clear", outfit = "LastSceneOutfit", loading, music;
    Variants loadText;
    int loadTextLine = 0;
    std::vector<CastMember> cast;
    std::vector<Lover> lovers;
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
/// The same, where a group may name whose pronoun it follows: "{Rowan: he|she|they}". The subject is
/// "Player" for groups that name nobody; groups of one text must not name two characters.
Variants SplitVariants(const std::string& text, bool& personal, std::string& subject, std::string& error);

} // namespace bookforge

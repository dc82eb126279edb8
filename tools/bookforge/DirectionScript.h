#pragma once
// The direction statements of a book script: shots, camera moves, light, music and sound, and what the
// cast does (acting, paired clips, props, moving between marks, leaving and entering). They live in
// one table here, apart from the story's own statements, and the reader asks this table about any
// statement that it does not know itself.

#include "Script.h"

#include <string>

namespace bookforge {

/// What an acting verb plays: a clip of the catalogue, and whether it is a paired clip (its partner
/// plays the clip with "B" for "A") or a pose that the character keeps.
struct Acting {
    const char* verb;
    const char* clip;
    enum class Kind { Once, Loop, Paired, Sit } kind = Kind::Once;
};

/// The acting verb or manner ("laughs", "angry"), or null.
const Acting* FindActing(const std::string& verb);

/// Reads a direction statement into s (kind Direct or Act); false when the text is none. A statement
/// that is one but is written wrongly answers true with `error` set.
bool ReadDirection(const std::string& text, Statement& s, std::string& error);

/// Reads one item of a line's manner, the comma-separated words in its parentheses: "thinks",
/// "machine", "to <Id>" or an acting word.
void ReadManner(const std::string& item, Statement& s, std::string& error);

} // namespace bookforge

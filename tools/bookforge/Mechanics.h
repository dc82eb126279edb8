#pragma once
// The story mechanics of a book script: the statements that test or change the characters, their
// clothes and the story's variables, and the kinds of a choice's options. One table says how each
// statement is written and which ways out it has; the script reader reads them with it, and the forge
// turns them into node components (see docs/book-scripts.md).

#include "Script.h"

#include <string>
#include <vector>

namespace bookforge {

struct MechanicForm {
    const char* words; // the statement's first word, or its first two ("copy look")
    Statement::Kind kind;
    std::vector<std::string> ways; // the "- way" branches it may have under it; none when empty
    const char* usage;             // how it is written, for the error of a wrong line
};

/// The form whose words begin the line (the rest of the line after them is returned), or null.
const MechanicForm* FindMechanic(const std::string& text, std::string& rest);

/// Reads what follows the statement's words into the statement; an error text when it is wrong.
std::string ReadMechanic(const MechanicForm& form, const std::string& rest, Statement& s);

/// Reads an option's "[...]" group (without its brackets) other than "[if ...]": what the option costs
/// or shows. An error text when it is wrong.
std::string ReadOptionKind(const std::string& group, OptionKind& option);

/// The clothing slots a statement may name, with the catalogue label of their items.
struct Slot {
    const char* name;  // as written: top, bottom, shoes, onepiece, glasses, hat
    const char* field; // its field on the outfit component
    const char* label; // the catalogue label of its items
};
const std::vector<Slot>& ClothingSlots();

/// The item-property names that "wears" may test, as written ("color") and as the catalogue's
/// enumeration names them ("COLORS").
const std::vector<std::pair<std::string, std::string>>& ClothingAttributes();

} // namespace bookforge

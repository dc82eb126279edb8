#pragma once
// How a script dresses its cast: the look words that an author writes under a cast line, each naming
// a field of the character record and the kind of catalogue item it takes. Every item is checked
// against the data folder's item list, so a misspelt hair style or a shirt that was never made fails
// the build at its line instead of showing a default on screen.

#include "Script.h"

#include "engine/io/Json.h"

#include <map>
#include <string>
#include <vector>

namespace bookforge {

class CastLooks {
public:
    /// Reads <dataFolder>/ItemList.json; an unreadable list leaves every item unknown.
    explicit CastLooks(const std::string& dataFolder);

    /// Writes the member's look into its record fields (the character record's JSON form); each
    /// mistake is returned as its line and message.
    std::vector<std::pair<int, std::string>> Apply(const CastMember& member, Json& fields) const;

    /// The words an author can use, in the order the documentation lists them.
    static std::vector<std::string> Words();

private:
    std::map<std::string, std::string> myTypes; // item id -> its catalogue type
};

} // namespace bookforge

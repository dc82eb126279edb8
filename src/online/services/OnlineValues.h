#pragma once
// Records at the online boundary are JSON documents (the document database's own model). Date-times
// travel as the database's timestamps; readers take values through their text form, so that 100
// stays "100" and a boolean reads as "True" or "False" like every other record of the game.

#include "engine/io/Json.h"
#include "foundation/archives/OnlinePath.h"
#include "foundation/archives/RecordValue.h"
#include "foundation/utils/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

using OnlineRecord = Json;

namespace online {

/// The path of one document, or of a collection with key none.
std::shared_ptr<OnlinePath> DocPath(std::string collection, std::optional<std::string> key);

Json Timestamp(DateTime time);
/// The date-time of a timestamp value, or none.
std::optional<DateTime> ReadTimestamp(const Json& value);
/// The value's text form as records read it; "" for null and absent.
std::string TextOf(const Json& value);
/// The text form of a member, "" when absent.
std::string TextOf(const Json& record, std::string_view key);
/// A boolean from a boolean or its text in any letter case.
std::optional<bool> BoolOf(const Json& value);
/// An integer from a whole number or its decimal text.
std::optional<long long> IntOf(const Json& value);

/// An archive record as a document: date-times become timestamps, optional floats without a value null.
Json ToDocument(const RecordMap& record);
/// A document as an archive record: timestamps become date-times, whole numbers ints, lists of texts lists.
RecordMap ToRecord(const Json& document);

} // namespace online

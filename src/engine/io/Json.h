#pragma once
// The JSON document model: nlohmann's ordered_json, which keeps member order (pronoun variants are
// taken by position) and keeps a rewritten key in its place. Include this only where JSON is used.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace io {

/// Limits for text from outside: deeper or larger documents are refused as malformed.
constexpr size_t JSON_MAX_BYTES = 64u << 20;
constexpr int JSON_MAX_DEPTH = 128;

/// Parses a document; a byte-order mark is skipped. Malformed, too deep or too large text gives
/// none and, when asked, a one-line reason.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
/// Prints with an indent of 4 (or compact with indent -1).
std::string DumpJson(const Json& json, int indent = 4);

} // namespace io

#pragma once
// The cover pictures of the catalogue's books: a painted scene for each series, without its title
// (the library sets the title over it), as PNG bytes.

#include <optional>
#include <string>

/// The cover of the series at that size, or none for a series without a look.
std::optional<std::string> PaintCover(const std::string& series, int width, int height);

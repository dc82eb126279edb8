#pragma once
// The cover pictures of the catalogue's books: a painted scene for each series, without its title
// (the library sets the title over it), as PNG bytes; and the same scenes as the books' loading pictures.

#include <optional>
#include <string>
#include <vector>

/// The cover of the series at that size, or none for a series without a look.
std::optional<std::string> PaintCover(const std::string& series, int width, int height);

struct LoadingPicture {
    std::string name, png;
};

/// Each series' scene as a full-screen loading picture, named as the book scripts name it.
std::vector<LoadingPicture> PaintLoadingPictures(int width, int height);

/*
 * Turns slash-separated text into collection and key pairs, and joins such pairs back into one
 * path. Create splits the text first and pairs the pieces afterwards, so an entry depends only on
 * the position of its pieces.
 */
#include "foundation/archives/OnlinePath.h"

#include "engine/core/Errors.h"

std::shared_ptr<OnlinePath> OnlinePath::Create(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\\') c = '/';
    std::vector<std::string> pieces;
    size_t start = 0;
    // The index runs one past the end so that the last piece is pushed too; empty text therefore
    // gives one empty piece.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '/') {
            pieces.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    auto path = Create();
    // "a/b/c" becomes (a, b) and (c, ""), which GetPathString writes as "/a/b/c/".
    for (size_t i = 0; i < pieces.size(); i += 2)
        path->Add(pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string());
    return path;
}

OnlinePath::entry& OnlinePath::Item(size_t index) {
    if (index >= myEntries.size()) throw OutOfRangeError("Index was out of range.");
    return myEntries[index];
}

const OnlinePath::entry& OnlinePath::Item(size_t index) const {
    if (index >= myEntries.size()) throw OutOfRangeError("Index was out of range.");
    return myEntries[index];
}

std::string OnlinePath::GetPathString() const {
    std::string out;
    for (const entry& e : myEntries) {
        if (!e.key) {
            out += "/" + e.collection;
            break;
        }
        out += "/" + e.collection + "/" + *e.key;
    }
    return out;
}

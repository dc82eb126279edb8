#pragma once
// The book catalogue: the server's book records, the books shipped with the game, and playing a
// chapter of a book.

#include "books/Book.h"
#include "foundation/core/Singleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookManager : public Singleton<BookManager> {
public:
    enum class eBookQueryType { ALL, GENRE, AUTHOR, TAG, EXPLICIT, BOOKMARK, DEV };
    struct BookQuery {
        eBookQueryType type = eBookQueryType::ALL;
        std::string localization_key;
        std::vector<std::string> values;
        int count = -1;
    };

    /// Loading the book player at a chapter: app/ connects it to the shell.
    static inline std::function<void(SceneInfo scene, std::string loadingScreen)> loadBookPlayer;

    Task<> Initialize();
    Task<std::shared_ptr<Book>> GetBook(SceneInfo scene, std::function<void(std::shared_ptr<Book>)> ready);
    Task<std::optional<std::vector<OnlineRecord>>> GetBookRecords(BookQuery query);
    Task<std::vector<std::shared_ptr<Book>>> GetLocalBooks();
    void PlayBook(std::shared_ptr<Book> book, int chapter, int scene);
    void ResetBook(std::shared_ptr<Book> book);
    void ResetChapter(std::shared_ptr<Book> book);

    std::vector<OnlineRecord>& Records() { return myRecords; }
    bool myLoaded = false;

private:
    std::vector<OnlineRecord> myRecords;
};

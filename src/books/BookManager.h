#pragma once
// The long-lived service behind the library: the list of books offered in the player's language,
// the library's queries over it (all, by genre, author or tag, by identifiers, bookmarked), the
// built-in books, a filled Book for a scene, and the start of playing a chapter: the book is marked
// owned, a wait message shows while the chapter's files are made ready, and then the book player
// is asked for through OnLoadBookPlayer, which the shell connects.

#include "books/Book.h"
#include "engine/core/Event.h"
#include "foundation/core/Singleton.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MultiDialog;

class BookManager : public Singleton<BookManager> {
public:
    using OnBookReady = Book::OnBookReady;
    using BookRecords = std::vector<BookRecord>;

    enum class eBookQueryType { ALL = 0, GENRE = 1, AUTHOR = 2, TAG = 3, EXPLICIT = 4, BOOKMARK = 5, DEV = 6 };

    struct BookQuery {
        eBookQueryType type = eBookQueryType::ALL;
        std::string localization_key; // the key of the list's title
        std::vector<std::string> values;
        int count = 0; // the most results wanted; 0 or less: no limit
    };

    /// Scans yield this long every SCAN_BATCH records once they have taken SCAN_BUDGET_SECONDS.
    static constexpr int SCAN_BATCH = 100;
    static constexpr double SCAN_WAIT_SECONDS = 0.02;
    static constexpr double SCAN_BUDGET_SECONDS = 0.004;
    /// The work a scan does between waits (SCAN_BUDGET_SECONDS; 0 waits at every batch).
    static inline double ourScanBudgetSeconds = SCAN_BUDGET_SECONDS;

    /// "Load the book player at this scene, behind this loading picture": raised once a chapter is
    /// ready to play. The shell connects it to its scene switch.
    static Event<const SceneInfo&, const std::string&>& OnLoadBookPlayer();

    /// The wait and reminder texts, then the book list.
    Task<> Initialize();
    /// (Re)loads the book list of the current language; a failed query keeps the old list.
    Task<> GetBooksFromServer();
    /// The loaded book list, or none before the first successful query.
    const std::optional<BookRecords>& Records() const { return myBookRecords; }

    /// The records matching the query in list order (EXPLICIT: in the asked order); none when the
    /// list cannot be had, the parameters are invalid or the type is DEV.
    Task<std::optional<BookRecords>> GetBookRecords(BookQuery query);
    Task<std::optional<BookRecords>> GetAllBooks(int count);
    Task<std::optional<BookRecords>> GetBooksByGenre(std::vector<std::string> values, int count);
    Task<std::optional<BookRecords>> GetBooksByAuthor(std::vector<std::string> values, int count);
    Task<std::optional<BookRecords>> GetBooksByTag(std::vector<std::string> values, int count);
    Task<std::optional<BookRecords>> GetBooksExplicit(std::vector<std::string> values);
    Task<std::optional<BookRecords>> GetBooksBookmarked(int count);

    /// The four built-in books SR0000..SR0003 (BK0000), in that order, whether or not their files exist.
    Task<std::vector<std::shared_ptr<Book>>> GetLocalBooks();
    /// A new Book for the scene's book, filled from the cache, with its shared progress.
    static Task<std::shared_ptr<Book>> GetBook(SceneInfo sceneInfo, OnBookReady callback = {});

    /// Marks the book owned, shows the wait message, makes the chapter ready and then loads the
    /// book player; nothing without a book.
    void PlayBook(std::shared_ptr<Book> book, int chapter, int scene);
    /// The chapter-ready answer of PlayBook: the book player on success, a message otherwise.
    void OnBookReadyToPlay(int chapter, int scene, bool success, std::any userData);

    /// One of the five comeback texts, chosen at random.
    std::string GetComebackMessage() const;
    static void ResetBook(const std::shared_ptr<Book>& book);
    static void ResetChapter(const std::shared_ptr<Book>& book);
    /// Deletes the "Cache" folders of the data folder and of the profile.
    static void ClearCache();

    const std::string& WaitText() const { return myWaitStr; }
    /// Whether the wait message of the last PlayBook is still up.
    bool IsWaitMessageOpen() const;

private:
    using Matcher = std::function<bool(const BookRecord&)>;
    Task<std::optional<BookRecords>> ScanRecords(int count, Matcher matches);
    Task<> ReadyToPlay(int chapter, int scene, bool success, std::shared_ptr<Book> book);

    std::string myWaitStr;
    Ref<MultiDialog> myWaitMessage;
    std::string myComebackMsg1;
    std::string myComebackMsg2;
    std::string myComebackMsg3;
    std::string myComebackMsg4;
    std::string myComebackMsg5;
    std::string myFailTitle;
    std::string myFailMessage;
    std::optional<BookRecords> myBookRecords;
};

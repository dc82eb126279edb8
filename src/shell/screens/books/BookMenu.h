#pragma once
// The library: rows of books whose order, titles and queries come from the remote configuration
// ("booklists" names the rows, each row key holds one book query). Each row shows thumbnails and,
// except for developer rows, a view-all action that opens the search over that row's books.

#include "books/BookManager.h"
#include "menus/Menu.h"

#include <functional>
#include <vector>

class BookThumbnailElement;
class BookDiscoveryWidget;
namespace ui {
class Button;
class Text;
} // namespace ui

class BookListWidget : public Component {
public:
    using ViewAll = std::function<void(const BookManager::BookQuery&)>;
    static constexpr const char* TEMPLATE = "UI/BookListRow";

    BookListWidget() = default;
    BookListWidget(const BookListWidget&) = default;

    Ref<Object> myBookThumbnailContainer;
    Ref<ui::Button> myViewAllButton;
    Ref<ui::Text> myTitleText;
    BookManager::BookQuery myQuery;
    ViewAll myViewAllCallback;
    std::vector<Ref<BookThumbnailElement>> myThumbnailElements;

    void Init(std::string title, BookManager::BookQuery query, ViewAll viewAll);
    void Refresh();
    Task<> DoBookStuff();
    void ClearDisplayedBooks();
    void OnViewAllButton();
    /// Sizes the row to covers of this width, the tiles shown and those to come.
    void SetCoverWidth(float width);
    /// The row's height with covers of this width: its header, a tile and the gap below.
    static float RowHeight(float coverWidth);
    /// Runs of DoBookStuff started so far; an answer that arrives after a newer run began is dropped.
    int Generation() const { return myGeneration; }

    static void Build(Object& root);

private:
    Ref<BookThumbnailElement> AddThumbnail(std::shared_ptr<Book> book);
    int myGeneration = 0;
    bool myViewAllBound = false;
    float myCoverWidth = 0; // none: the tile's own
};

class BookMenu : public Menu {
public:
    BookMenu() {
        myId = "BookMenu";
        myOpaque = true;
    }
    BookMenu(const BookMenu&) = default;

    Ref<Object> myBookListWidgetContainer;
    Ref<BookDiscoveryWidget> myDiscoveryWidget;
    std::vector<BookManager::BookQuery> myQueries;
    std::optional<std::vector<Ref<BookListWidget>>> myLocalWidgets;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    /// Keeps the rows filling the screen's height: a tall phone shows larger covers.
    void LateUpdate() override;
    /// The cover width for `rows` rows in a view of this size: as large as lets the rows fit its
    /// height (up to half as large again as the standard cover), and such that a row's right edge
    /// shows whole covers or clearly cuts the next one, never a sliver of it nor most of it.
    static float FittedCoverWidth(Vec2 view, int rows);

    void SetupBookQueries();
    Task<> SetupLocalBookListWidgets();
    void Refresh();
    Task<> OpenDiscoveryWidget(BookManager::BookQuery query);
    void CloseDiscoveryWidget();
    bool DiscoveryWidgetOpen() const;

    /// A query type from its name, in any letter case.
    static std::optional<BookManager::eBookQueryType> ParseQueryType(std::string_view name);
};

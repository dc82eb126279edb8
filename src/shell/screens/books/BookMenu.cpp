/*
 * Turns the remote configuration's book lists into rows of covers and sizes those covers to the
 * screen. MenuBegin parses the queries; the first opening makes one row for each usable query, and
 * later openings refresh the rows that exist. A row loads its own books after a short delay, and a
 * generation counter makes an overtaken answer drop out. In each LateUpdate the menu picks one
 * cover width for all rows and spreads the height left over between them. A row's view-all action
 * comes back to the menu, which opens the search over that row's query.
 */
#include "shell/screens/books/BookMenu.h"

#include "books/Book.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/BuildSettings.h"
#include "menus/Theme.h"
#include "online/services/OnlineRemoteConfig.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/books/BookDiscoveryWidget.h"
#include "shell/screens/books/BookThumbnailElement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* THUMBNAIL_TEMPLATE = "UI/BookThumbnail";
/// A row's title band above its covers.
constexpr float HEADER_HEIGHT = 96;
/// The library's list: its padding above and below the rows, and the gap between them.
constexpr float LIST_TOP = theme::GAP, LIST_BOTTOM = 80, LIST_GAP = theme::GAP;
/// Covers grow on a tall screen by at most half.
constexpr float MAX_COVER_GROWTH = 1.5f;
/// The part of a row's last cover that may show at the view's edge when it does not show whole:
/// less reads as a sliver left over, more as a cover that almost fits.
constexpr float PEEK_MIN = 0.3f, PEEK_MAX = 0.7f;

/// The part of the next cover that a row of this cover width shows past its whole ones (0: none);
/// a row starts one margin in and has a gap after every cover.
float Peek(float viewWidth, float width) {
    // With 1000 units across, covers of 280 and a gap of 20, three covers take 900 and the 100
    // left show 100 / 280 = 0.36 of the fourth. The 0.01 keeps a cover that fits exactly from
    // being lost to float rounding; the remainder can then fall just below zero, hence the max.
    float across = viewWidth - theme::MARGIN;
    float whole = std::floor((across + 0.01f) / (width + theme::GAP));
    return std::max(0.f, across - whole * (width + theme::GAP)) / width;
}

// The slack of 0.01 lets through the widths that FittedCoverWidth derives for a peek of exactly 0,
// 0.3 or 0.7, which rounding may push just past a bound. A peek of 0.15 or 0.8 fails.
bool ClearEdge(float viewWidth, float width) {
    float peek = Peek(viewWidth, width);
    return peek < 0.01f || (peek > PEEK_MIN - 0.01f && peek < PEEK_MAX + 0.01f);
}

// Without build settings the source counts as not local, so SetupLocalBookListWidgets leaves the
// developer rows out.
bool LocalLibrary() {
    auto settings = BuildSettings::Settings();
    return settings && settings->LibrarySource == BuildSettings::eLibrarySource::LOCAL;
}

} // namespace

// ================================================================================ row

void BookListWidget::Init(std::string title, BookManager::BookQuery query, ViewAll viewAll) {
    if (myTitleText) myTitleText->SetText(std::move(title));
    myQuery = std::move(query);
    myViewAllCallback = std::move(viewAll);
    if (!myViewAllButton) return;
    // Init may run again on the same row, so the click is bound once. The handler reads the query
    // and callback at the time of the click and so uses those of the latest Init.
    if (!myViewAllBound) {
        myViewAllBound = true;
        myViewAllButton->onClick.Add([self = Self<BookListWidget>()] {
            if (self) self->OnViewAllButton();
        });
    }
    myViewAllButton->GetObject().SetActive(myQuery.type != BookManager::eBookQueryType::DEV);
}

// The load starts 0.1 seconds later. Calls close together each start a run of DoBookStuff, and the
// generation counter there lets the newest one fill the row.
void BookListWidget::Refresh() {
    Invoke(
        [self = Self<BookListWidget>()] {
            if (self) self->DoBookStuff().Detach();
        },
        0.1f);
}

void BookListWidget::ClearDisplayedBooks() {
    for (auto& element : myThumbnailElements)
        if (element) Object::Destroy(element->ObjectRef());
    // The handles go together with the objects, so that SetCoverWidth does not walk over destroyed
    // tiles.
    myThumbnailElements.clear();
}

Ref<BookThumbnailElement> BookListWidget::AddThumbnail(std::shared_ptr<Book> book) {
    Ref<Object> made = Templates::Instantiate(THUMBNAIL_TEMPLATE, myBookThumbnailContainer);
    if (!made) return {};
    Ref<BookThumbnailElement> tile = made->GetComponent<BookThumbnailElement>();
    if (tile) {
        myThumbnailElements.push_back(tile);
        // SetCoverWidth returns early when the width is unchanged, so a tile made after it would
        // not be reached; it takes the row's width here.
        if (myCoverWidth > 0) tile->SetCoverWidth(myCoverWidth);
        tile->Init(std::move(book));
    }
    return tile;
}

// FittedCoverWidth also calls this with width 0 to learn what a row needs besides its cover.
float BookListWidget::RowHeight(float coverWidth) {
    return HEADER_HEIGHT + BookThumbnailElement::TileHeight(coverWidth) + theme::GAP;
}

void BookListWidget::SetCoverWidth(float width) {
    // BookMenu::LateUpdate calls this every frame. The same view and row count give the very same
    // float, so the exact comparison is enough to skip the layout work.
    if (width <= 0 || width == myCoverWidth) return;
    myCoverWidth = width;
    ui::Builder(ObjectRef(), theme::Look()).Height(RowHeight(width)).Prefer(-1, RowHeight(width));
    for (auto& tile : myThumbnailElements)
        if (tile) tile->SetCoverWidth(width);
}

Task<> BookListWidget::DoBookStuff() {
    // The number is taken before the first wait and compared after it; a run that finds a higher
    // one has been overtaken and must add nothing.
    int generation = ++myGeneration;
    ClearDisplayedBooks();
    Ref<BookManager> books = BookManager::Instance();
    if (!books) co_return;
    if (myQuery.type == BookManager::eBookQueryType::DEV && LocalLibrary()) {
        auto local = co_await books->GetLocalBooks();
        // A newer refresh has begun while this one waited: its answer fills the row, not this one.
        if (generation != myGeneration || local.empty()) co_return;
        for (auto& book : local) AddThumbnail(book);
        co_return;
    }
    auto records = co_await books->GetBookRecords(myQuery);
    if (generation != myGeneration) co_return;
    bool any = records && !records->empty();
    // A row without records hides itself, and a run that finds some shows it again. LateUpdate in
    // the menu counts active rows only, so a hidden row gives its height to the others.
    GetObject().SetActive(any);
    if (!any) co_return;
    for (const auto& record : *records) {
        auto book = std::make_shared<Book>();
        try {
            book->SetFromOnline(record);
        } catch (const std::exception& e) {
            // A malformed record is left out; the row shows the others.
            Log::Write(LogLevel::Warning, std::string("[BookListWidget] [DoBookStuff] ") + e.what());
            continue;
        }
        AddThumbnail(book);
    }
}

void BookListWidget::OnViewAllButton() {
    if (myViewAllCallback) myViewAllCallback(myQuery);
}

void BookListWidget::Build(Object& root) {
    using namespace theme;
    auto row = root.AddComponent<BookListWidget>();
    ui::Builder r(root.SelfRef(), Look());
    float height = RowHeight(BookThumbnailElement::COVER_DIM_W);
    r.Size(1080, height).Prefer(-1, height);
    ui::Builder header = r.Node("Header");
    screens::Band(header, "StretchTop", HEADER_HEIGHT);
    // The title keeps 300 units free at the right for the view-all button, which is 260 wide, and
    // a title too long for the rest is truncated.
    ui::Builder title = header.Text(Section(VELLUM), "").Name("Title").Stretch(MARGIN, 0, 300, 0);
    title.Component<ui::Text>()->SetTruncate(true);
    ui::ButtonStyle link = QuietButton(false);
    link.box = Fill(Color::Clear());
    link.padding = ui::Padding::Sym(0, 0);
    ui::Builder viewAll =
        header.Button(link, "").Name("OnViewAllButton").Anchor("MiddleRight").Position(-MARGIN + 10, 0);
    viewAll.Size(260, TAP_MIN);
    ui::Builder label = screens::Label(viewAll, Style(SANS_SEMIBOLD, 30, BRASS, ui::Anchor::MiddleRight), "ViewAll");
    // The 44 units left free at the right hold the chevron, which is 40 wide.
    label.Stretch(0, 0, 44, 0);
    viewAll.Icon("chevron-right", 40, BRASS).Anchor("MiddleRight").Position(0, 0).Size(40, 60);
    ui::Builder strip = r.Node("Strip").Stretch(0, 0, 0, HEADER_HEIGHT);
    ui::Builder content = screens::Scroll(strip, false, GAP);
    content.Padding(ui::Padding{MARGIN, MARGIN, 0, 0});
    // The row finds its parts through these handles; Init and AddThumbnail work on them after the
    // template is instantiated.
    row->myTitleText = title.Component<ui::Text>();
    row->myViewAllButton = viewAll.Component<ui::Button>();
    row->myBookThumbnailContainer = content.ObjectRef();
}

// ================================================================================ library

std::optional<BookManager::eBookQueryType> BookMenu::ParseQueryType(std::string_view name) {
    using T = BookManager::eBookQueryType;
    static const std::array<std::pair<std::string_view, T>, 7> types = {{{"ALL", T::ALL},
                                                                         {"GENRE", T::GENRE},
                                                                         {"AUTHOR", T::AUTHOR},
                                                                         {"TAG", T::TAG},
                                                                         {"EXPLICIT", T::EXPLICIT},
                                                                         {"BOOKMARK", T::BOOKMARK},
                                                                         {"DEV", T::DEV}}};
    // The table holds upper-case names, so "genre" and "Genre" both find GENRE. An unknown name
    // gives nullopt, and SetupBookQueries then skips that row.
    std::string upper = ui::utf8::ToUpper(name);
    for (const auto& [n, t] : types)
        if (upper == n) return t;
    return std::nullopt;
}

void BookMenu::MenuBegin(const std::any& data, OnClose onClose) {
    // The base goes first because Refresh does nothing while IsOpen() is false.
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    SetupBookQueries();
    // Rows are made at the first opening. After that they are kept, each with the query it got
    // from Init, and only load their books again.
    if (myLocalWidgets) {
        Refresh();
    } else {
        SetupLocalBookListWidgets().Detach();
    }
}

void BookMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

float BookMenu::FittedCoverWidth(Vec2 view, int rows) {
    using Thumb = BookThumbnailElement;
    const float standard = Thumb::COVER_DIM_W, largest = standard * MAX_COVER_GROWTH;
    float limit = standard;
    if (rows > 0) {
        // The height left for one row once the padding and gaps are taken off. With a gap of 24, a
        // view 1500 high and 3 rows: (1500 - 24 - 80 - 48) / 3 = 449.3.
        float perRow = (view.y - LIST_TOP - LIST_BOTTOM - float(rows - 1) * LIST_GAP) / float(rows);
        float coverHeight = perRow - BookListWidget::RowHeight(0);
        // The cover's height is turned into a width by the standard proportions. With many rows on
        // a low screen the result can be below the standard width, or even negative; the choice at
        // the end copes with that.
        limit = std::min(std::floor(coverHeight * Thumb::COVER_DIM_W / Thumb::COVER_DIM_H), largest);
    }
    // Without a view width there is no edge to fit, so the height alone decides, with the standard
    // width as the floor.
    if (view.x <= 0) return std::max(limit, standard);
    // The widths at which n covers show whole, or whole with the next one cut at either bound.
    std::vector<float> widths{limit};
    float across = view.x - theme::MARGIN;
    // Solves n * (w + GAP) + peek * w = across for w. With 1000 across, a gap of 20 and n = 3, the
    // peeks 0, 0.3 and 0.7 give 940 / 3 = 313.3, 940 / 3.3 = 284.8 and 940 / 3.7 = 254.1.
    for (int n = 1; n <= 8; ++n)
        for (float peek : {0.f, PEEK_MIN, PEEK_MAX})
            widths.push_back((across - float(n) * theme::GAP) / (float(n) + peek));
    // The height limit is a candidate too and has not been tested against the edge yet. A narrow
    // view can also give widths of zero or less, which go out here.
    std::erase_if(widths, [&](float w) { return w <= 0 || w > largest || !ClearEdge(view.x, w); });
    if (widths.empty()) return std::max(limit, standard);
    // The largest that still fits the height; when even the standard cover overflows it, the list
    // scrolls anyway and the one nearest the standard.
    float best = 0;
    // Continuing the example with a standard of 280 and a limit of 320: 313.3 is the largest in
    // range and wins. With a limit of 250 nothing is in range, and 284.8 is taken as the nearest
    // to 280.
    for (float w : widths)
        if (w >= standard && w <= limit) best = std::max(best, w);
    if (best > 0) return best;
    return *std::min_element(widths.begin(), widths.end(),
                             [&](float a, float b) { return std::abs(a - standard) < std::abs(b - standard); });
}

void BookMenu::LateUpdate() {
    if (!myLocalWidgets || !myBookListWidgetContainer) return;
    Object* view = myBookListWidgetContainer->Parent();
    auto rect = view ? view->GetComponent<ui::RectTransform>() : Ref<ui::RectTransform>();
    if (!rect) return;
    // Hidden rows take no height and are not counted, but they still receive the width below, so
    // they have the right size when they appear.
    int rows = 0;
    for (auto& row : *myLocalWidgets)
        if (row && row->GetObject().ActiveSelf()) ++rows;
    float width = FittedCoverWidth(rect->Size(), rows);
    for (auto& row : *myLocalWidgets)
        if (row) row->SetCoverWidth(width);
    // What the rows leave of the height is shared out above, between and below them, rather than
    // left as one empty band at the foot.
    auto list = myBookListWidgetContainer->GetComponent<ui::VerticalLayoutGroup>();
    if (!list) return;
    float used = float(rows) * BookListWidget::RowHeight(width) + float(std::max(rows - 1, 0)) * LIST_GAP + LIST_TOP +
                 LIST_BOTTOM;
    // Three rows have four spaces: above, two between and below. With 100 units free each grows by
    // 25. When the rows overflow the view the share is 0 and the list scrolls.
    float share = rows > 0 ? std::max(0.f, rect->Size().y - used) / float(rows + 1) : 0;
    share = std::floor(share);
    // Spacing and padding are computed from the constants, not from their present values;
    // otherwise the share would pile up frame after frame.
    list->SetSpacing(LIST_GAP + share);
    // The padding is read first so that its left and right sides stay as they are.
    ui::Padding padding = list->GetPadding();
    padding.top = LIST_TOP + share;
    padding.bottom = LIST_BOTTOM + share;
    list->SetPadding(padding);
}

void BookMenu::SetupBookQueries() {
    Log::Write(LogLevel::Log, "[BookMenu] [SetupBookQueries] Constructing book queries");
    myQueries.clear();
    // Two steps of lookup: "booklists" holds a JSON array of keys, and the value under each key is
    // a JSON object with a type, a localization_key and values. A malformed entry is skipped and
    // the others are kept.
    std::string lists = OnlineRemoteConfig::GetString("booklists");
    if (lists.empty()) {
        Log::Write(LogLevel::Error, "[BookMenu] [SetupBookQueries] No booklists found in OnlineRemoteConfig");
        return;
    }
    auto names = io::ParseJson(lists);
    if (names && names->is_array())
        for (const auto& name : *names) {
            if (!name.is_string()) continue;
            std::string value = OnlineRemoteConfig::GetString(name.get<std::string>());
            if (value.empty()) continue;
            auto row = io::ParseJson(value);
            // A row needs a type. The title key and the values may be missing, and then stay at
            // their defaults.
            if (!row || !row->is_object() || !row->contains("type") || !(*row)["type"].is_string()) continue;
            auto type = ParseQueryType((*row)["type"].get<std::string>());
            if (!type) continue;
            BookManager::BookQuery query;
            query.type = *type;
            if (auto key = row->find("localization_key"); key != row->end() && key->is_string())
                query.localization_key = key->get<std::string>();
            if (auto values = row->find("values"); values != row->end() && values->is_array())
                for (const auto& v : *values)
                    if (v.is_string()) query.values.push_back(v.get<std::string>());
            query.count = -1;
            myQueries.push_back(std::move(query));
        }
    Log::Write(LogLevel::Log, "[BookMenu] [SetupBookQueries] Constructed book queries");
}

Task<> BookMenu::SetupLocalBookListWidgets() {
    if (myLocalWidgets)
        for (auto& row : *myLocalWidgets)
            if (row) Object::Destroy(row->ObjectRef());
    // Set before the first wait: a MenuBegin that comes while titles are still loading finds the
    // list present and refreshes it instead of building a second set of rows.
    myLocalWidgets.emplace();
    // A copy, because the loop waits for each title and SetupBookQueries clears myQueries when the
    // menu opens again, which would invalidate the iteration.
    auto queries = myQueries;
    for (const auto& query : queries) {
        if (query.type == BookManager::eBookQueryType::DEV && !LocalLibrary()) continue;
        std::string title = co_await LocalizationManager::GetValue("System", query.localization_key);
        Ref<Object> made = Templates::Instantiate(BookListWidget::TEMPLATE, myBookListWidgetContainer);
        Ref<BookListWidget> row = made ? made->GetComponent<BookListWidget>() : Ref<BookListWidget>();
        if (!row) continue;
        myLocalWidgets->push_back(row);
        // Without a translation the key itself serves as the title, so "new_books" shows as
        // "NEW_BOOKS".
        row->Init(title.empty() ? ui::utf8::ToUpper(query.localization_key) : title, query,
                  [self = Self<BookMenu>()](const BookManager::BookQuery& q) {
                      if (self) self->OpenDiscoveryWidget(q).Detach();
                  });
        row->Refresh();
    }
}

void BookMenu::Refresh() {
    // The summary page also calls this after a bookmark change or a reset. A closed library
    // ignores it, since MenuBegin reloads the rows anyway.
    if (!IsOpen() || !myLocalWidgets) return;
    for (auto& row : *myLocalWidgets)
        if (row) row->Refresh();
}

bool BookMenu::DiscoveryWidgetOpen() const { return myDiscoveryWidget && myDiscoveryWidget->GetObject().ActiveSelf(); }

Task<> BookMenu::OpenDiscoveryWidget(BookManager::BookQuery query) {
    if (DiscoveryWidgetOpen()) {
        Log::Write(LogLevel::Error,
                   "[BookMenu] [OpenDiscoveryWidget] DiscoveryWidget is already active, this shouldn't be possible!");
        co_return;
    }
    if (!myDiscoveryWidget) co_return;
    // Activated before the wait, so that a second call meanwhile sees the search as open and stops
    // above.
    myDiscoveryWidget->GetObject().SetActive(true);
    Ref<BookManager> books = BookManager::Instance();
    if (!books) co_return;
    // The query is a parameter by value: the change of count does not reach the row's own query,
    // and the copy outlives the wait even if the row does not.
    query.count = -1;
    auto records = co_await books->GetBookRecords(query);
    // The widget is tested again after the wait. When no records came back it still receives an
    // empty set, in place of those from an earlier row.
    if (myDiscoveryWidget) myDiscoveryWidget->SetRecords(records ? std::move(*records) : std::vector<BookRecord>{});
}

void BookMenu::CloseDiscoveryWidget() {
    if (!DiscoveryWidgetOpen()) {
        Log::Write(LogLevel::Error, "[BookMenu] [CloseDiscoveryWidget] DiscoveryWidget isn't open!");
        return;
    }
    myDiscoveryWidget->GetObject().SetActive(false);
}

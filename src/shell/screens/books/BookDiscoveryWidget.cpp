/*
 * Turns a list of book records into a searchable list whose pages are made as the reader scrolls.
 * Each record is kept beside a lower-case search text; new records or a new query start a routine
 * that scores, filters and sorts over several frames, then a second one that makes the first
 * pages. A page compares its position with the viewport, fills itself with covers when it comes
 * into view and drops them when it leaves. The first sight of the newest page calls back to the
 * widget, which adds the next one.
 */
#include "shell/screens/books/BookDiscoveryWidget.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/Theme.h"
#include "online/services/OnlineAnalytics.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/books/FuzzyMatch.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* THUMBNAIL_TEMPLATE = "UI/BookThumbnail";
constexpr int GRID_COLUMNS = 3;

// Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold in UTF-8 text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

/// A record's text; empty when the record lacks the key.
std::string Field(const BookRecord& record, const char* key) {
    const RecordValue* value = record.Find(key);
    return value ? value->ToText() : std::string();
}

/// A list member's text: each element after one space; a record without it gives nothing.
std::string ListText(const BookRecord& record, const char* key) {
    std::string out;
    const RecordValue* value = record.Find(key);
    if (!value) return out;
    if (const auto* list = value->AsList()) {
        for (const auto& element : *list) out += " " + element;
    } else {
        // A value that is not a list is taken as a single element, so a record with one plain tag
        // is still searchable.
        out += " " + value->ToText();
    }
    return out;
}

} // namespace

// ================================================================================ chunk

void BookDiscoveryChunk::Init(int page, std::vector<BookRecord> records, Ref<ui::RectTransform> viewport,
                              bool firstVisibility, std::function<void()> onFirstVisibility) {
    myRect = GetObject().GetComponent<ui::RectTransform>();
    myBookRecords = std::move(records);
    myViewportRect = std::move(viewport);
    // True marks the page as already seen, so that it never calls back for a following page. The
    // widget passes it for the first of two starting pages.
    myFirstVisibility = firstVisibility;
    myFirstVisibilityCallback = std::move(onFirstVisibility);
    SetTitle(page).Detach();
}

// The page index counts from 0 and the heading from 1: index 0 has its heading hidden, index 1
// reads "2" after the localised word.
Task<> BookDiscoveryChunk::SetTitle(int page) {
    if (!myTitleText) co_return;
    if (page == 0) {
        myTitleText->GetObject().SetActive(false);
        co_return;
    }
    std::string text = co_await LocalizationManager::GetValue("System", "Page");
    myTitleText->GetObject().SetActive(true);
    myTitleText->SetText(text + " " + std::to_string(page + 1));
}

// Compares the vertical extents of page and viewport in world space. Touching edges change nothing
// in either direction: with a viewport from 0 to 1000, a page whose bottom is exactly 1000 stays
// in if it was in and out if it was out, so it cannot flicker at the border.
void BookDiscoveryChunk::LateUpdate() {
    if (!myViewportRect || !myRect) return;
    auto view = myViewportRect->WorldCorners();
    auto own = myRect->WorldCorners();
    float viewBottom = view[0].y, viewTop = view[1].y;
    float bottom = own[0].y, top = own[1].y;
    if (!myOutOfBounds) {
        if (bottom > viewTop) UpdateState(true);
        // The flag is tested again because the line above may just have set it; UpdateState then
        // runs once at most.
        if (!myOutOfBounds && top < viewBottom) UpdateState(true);
    } else if (bottom < viewTop && top > viewBottom) {
        UpdateState(false);
    }
}

// The filling routine writes to this page's members after each frame it waits, so it must not
// outlive the page.
void BookDiscoveryChunk::OnDestroy() { StopRoutine(myDisplayBooksCor); }

void BookDiscoveryChunk::UpdateState(bool outOfBounds) {
    myOutOfBounds = outOfBounds;
    if (outOfBounds) {
        // The routine is stopped before the covers are cleared. If it went on, it would index into
        // a list that is now empty.
        DisplayBooks(false);
        ClearDisplayedBooks();
        return;
    }
    if (!myFirstVisibility) {
        // Set before the call, so that the callback runs once in the page's life, however often
        // the page scrolls out and back.
        myFirstVisibility = true;
        if (myFirstVisibilityCallback) myFirstVisibilityCallback();
    }
    DisplayBooks(true);
}

// Stopping first also covers a restart: two filling routines at once would share and overwrite the
// same slots.
void BookDiscoveryChunk::DisplayBooks(bool start) {
    StopRoutine(myDisplayBooksCor);
    if (start) myDisplayBooksCor = StartRoutine(DisplayBooksCor());
}

// Makes one cover per frame, which spreads the cost of a page over as many frames as it has usable
// records.
Routine BookDiscoveryChunk::DisplayBooksCor() {
    if (!myElements.empty()) {
        Log::Write(LogLevel::Error, "[BookDiscoveryChunk] [DisplayBooksCor] old elements were not cleaned up!");
        ClearDisplayedBooks();
    }
    // One slot per record, so slot and record share an index. A record that cannot be read, or a
    // template that cannot be made, leaves its slot empty, and ClearDisplayedBooks steps over it.
    myElements.assign(myBookRecords.size(), {});
    for (size_t i = 0; i < myBookRecords.size(); ++i) {
        auto book = std::make_shared<Book>();
        try {
            book->SetFromOnline(myBookRecords[i]);
        } catch (const std::exception& e) {
            // A malformed record costs only its own cover; the rest of the page is still made.
            Log::Write(LogLevel::Warning, std::string("[BookDiscoveryChunk] [DisplayBooksCor] ") + e.what());
            continue;
        }
        Ref<Object> made = Templates::Instantiate(THUMBNAIL_TEMPLATE, myElementContainer);
        if (made) {
            myElements[i] = made->GetComponent<BookThumbnailElement>();
            if (myElements[i]) myElements[i]->Init(book);
        }
        co_await NextFrame{};
    }
}

void BookDiscoveryChunk::ClearDisplayedBooks() {
    for (auto& element : myElements)
        if (element) Object::Destroy(element->ObjectRef());
    myElements.clear();
}

// Builds the page's template object: a heading above a grid that grows in height with its covers.
// The grid becomes the container that DisplayBooksCor fills.
void BookDiscoveryChunk::Build(Object& root) {
    using namespace theme;
    auto chunk = root.AddComponent<BookDiscoveryChunk>();
    ui::Builder r(root.SelfRef(), Look());
    r.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(false, false).Fit(false, true);
    ui::TextStyle caps = Caps(BRASS, 28);
    ui::Builder title = r.Text(caps, "").Name("PageTitle").Size(1008, 60);
    // Three covers have two gaps between them, hence one gap fewer than columns.
    float width = GRID_COLUMNS * BookThumbnailElement::COVER_DIM_W + (GRID_COLUMNS - 1) * GAP_SMALL;
    ui::Builder grid = r.Node("Books").Width(width);
    grid.Grid({BookThumbnailElement::COVER_DIM_W, BookThumbnailElement::TILE_HEIGHT}, {GAP_SMALL, GAP_MEDIUM},
              GRID_COLUMNS);
    grid.Fit(false, true);
    chunk->myTitleText = title.Component<ui::Text>();
    chunk->myElementContainer = grid.ObjectRef();
}

// ================================================================================ widget

std::string BookDiscoveryWidget::CreateQueryableDataString(const BookRecord& record) {
    // The spaces between the fields keep the last word of one from running into the first word of
    // the next. The result is lower case like the stored query, so case plays no part in the
    // match.
    std::string text = Field(record, "title") + " " + Field(record, "author") + " " + Field(record, "description") +
                       " " + ListText(record, "tags") + " " + ListText(record, "keywords");
    return Lower(std::move(text));
}

void BookDiscoveryWidget::Awake() {
    auto self = Self<BookDiscoveryWidget>();
    if (mySearchInputField)
        mySearchInputField->onValueChanged.Add([self](std::string text) {
            if (self) self->OnSearchInputChanged(text);
        });
    if (myClearSearchButton) {
        myClearSearchButton->onClick.Add([self] {
            if (self) self->OnClearSearchButton();
        });
        myClearSearchButton->GetObject().SetActive(false);
    }
}

// The search is reported while the field still holds its text, then both routines are stopped. The
// pages already made are kept.
void BookDiscoveryWidget::OnDisable() {
    SendSearchAnalytics();
    ProcessBooks(false);
    DisplayChunks(false);
}

void BookDiscoveryWidget::SetRecords(std::vector<BookRecord> records) {
    myRecords = std::move(records);
    myRecordData.clear();
    myRecordData.reserve(myRecords.size());
    // The search text is built once per record here, so that a keystroke costs only the scoring.
    for (const auto& record : myRecords) myRecordData.push_back({record, CreateQueryableDataString(record), 0});
    ProcessBooks(true);
}

void BookDiscoveryWidget::OnSearchInputChanged(const std::string& text) {
    if (myClearSearchButton) myClearSearchButton->GetObject().SetActive(!text.empty());
    mySearchQuery = Lower(text);
    // Each change of the text drops the scoring in progress and starts again from the first
    // record.
    ProcessBooks(true);
}

void BookDiscoveryWidget::OnClearSearchButton() {
    // Must come before the field is emptied, because the report reads the field's text.
    SendSearchAnalytics();
    if (mySearchInputField) mySearchInputField->SetText("");
}

void BookDiscoveryWidget::SendSearchAnalytics() {
    if (!mySearchInputField) return;
    std::string text = mySearchInputField->GetText();
    if (text.empty()) return;
    Ref<OnlineAnalytics> analytics = OnlineAnalytics::Instance();
    if (!analytics) return;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        // For "red moor" the first pass has start 0 and space 3 and logs "red". The second has
        // start 4 and finds no space; the huge length that results is cut by substr to the rest,
        // "moor", and the loop ends.
        AnalyticsParameters parameters{{"key", AnalyticsValue(text.substr(start, space - start))}};
        analytics->LogEvent(OnlineAnalytics::Events::Search, &parameters);
        if (space == std::string::npos) break;
        start = space + 1;
    }
}

void BookDiscoveryWidget::ProcessBooks(bool start) {
    // Scoring and page-making never overlap: either one starting stops the pages first.
    StopRoutine(myDisplayChunksCor);
    StopRoutine(myProcessBooksCor);
    // Nothing starts on an inactive object, though the stops above still take effect.
    if (start && GetObject().ActiveInHierarchy()) myProcessBooksCor = StartRoutine(ProcessBooksCor());
}

void BookDiscoveryWidget::DisplayChunks(bool start) {
    StopRoutine(myDisplayChunksCor);
    if (start && GetObject().ActiveInHierarchy()) myDisplayChunksCor = StartRoutine(DisplayChunksCor());
}

Routine BookDiscoveryWidget::ProcessBooksCor() {
    if (myRecords.empty() || myRecordData.empty()) co_return;
    bool query = !mySearchQuery.empty();
    for (size_t i = 0; i < myRecordData.size(); ++i) {
        auto& entry = myRecordData[i];
        entry.queryRatio = query ? fuzzy::PartialTokenSetRatio(mySearchQuery, entry.queryableData) : 100;
        // Yields after entries 0, 100, 200 and so on, so 250 records are scored over three pauses.
        if (i % 100 == 0) co_await NextFrame{};
    }
    // Filtering works on a copy: the full list has to survive for the next query. Without a query
    // the copy keeps the order in which the records came.
    std::vector<RecordData> shown = myRecordData;
    if (query) {
        std::erase_if(shown, [](const RecordData& d) { return d.queryRatio < MATCH_THRESHOLD; });
        std::sort(shown.begin(), shown.end(),
                  [](const RecordData& a, const RecordData& b) { return a.queryRatio > b.queryRatio; });
    }
    myFilteredRecordData = std::move(shown);
    // Division rounded up. If a page held 10 books, 21 records would give (21 + 9) / 10 = 3 pages,
    // and no records give 0.
    myPotentialChunkCount = int((myFilteredRecordData.size() + BOOKS_PER_CHUNK - 1) / BOOKS_PER_CHUNK);
    myDisplayChunksCor = StartRoutine(DisplayChunksCor());
}

Routine BookDiscoveryWidget::DisplayChunksCor() {
    ClearDisplayedChunks();
    myChunks.clear();
    // With the old pages gone and new ones due, this hides the note until the last page is made.
    UpdateEndNote();
    // With two starting pages, page 0 gets true and stays silent, while page 1 asks for page 2
    // when first seen. A single page gets false, and its request ends at the page check in
    // InstantiateChunk.
    int initial = myFilteredRecordData.size() > size_t(BOOKS_PER_CHUNK) ? 2 : 1;
    for (int i = 0; i < initial; ++i) {
        InstantiateChunk(i, i < initial - 1);
        co_await NextFrame{};
    }
}

void BookDiscoveryWidget::InstantiateChunk(int page, bool firstVisibility) {
    if (page >= myPotentialChunkCount) return;
    size_t from = size_t(page) * BOOKS_PER_CHUNK;
    size_t to = std::min(myFilteredRecordData.size(), from + BOOKS_PER_CHUNK);
    std::vector<BookRecord> records;
    for (size_t i = from; i < to; ++i) records.push_back(myFilteredRecordData[i].record);
    Ref<Object> made = Templates::Instantiate(CHUNK_TEMPLATE, myChunkContainer);
    if (!made) return;
    Ref<BookDiscoveryChunk> chunk = made->GetComponent<BookDiscoveryChunk>();
    if (!chunk) return;
    // The page is counted before it is set up, since the length of this list serves as the index
    // of the next page and decides when the end note may show.
    myChunks.push_back(chunk);
    chunk->Init(page, std::move(records), myViewportRect, firstVisibility, [self = Self<BookDiscoveryWidget>()] {
        if (self) self->OnChunkFirstVisibility();
    });
    UpdateEndNote();
}

void BookDiscoveryWidget::UpdateEndNote() {
    // Until the last page is made the list goes on, and the note would claim otherwise.
    std::string key;
    if (myFilteredRecordData.empty()) key = mySearchQuery.empty() ? "" : "DiscoveryNoMatch";
    else if (int(myChunks.size()) >= myPotentialChunkCount)
        key = mySearchQuery.empty() ? "DiscoveryEnd" : "DiscoverySearchEnd";
    if (!myEndNote) return;
    // Pages join the same container as the note, so it is moved back to the end even when its text
    // stays the same.
    myEndNote->SetAsLastSibling();
    if (key == myEndNoteKey) return;
    myEndNoteKey = key;
    myEndNote->SetActive(!key.empty());
    if (!key.empty()) ShowEndNote(key).Detach();
}

Task<> BookDiscoveryWidget::ShowEndNote(std::string key) {
    std::string text = co_await LocalizationManager::GetValue("System", key);
    // A newer result may have asked for another note meanwhile.
    if (myEndNoteText && key == myEndNoteKey) myEndNoteText->SetText(text);
}

void BookDiscoveryWidget::ClearDisplayedChunks() {
    for (auto& chunk : myChunks)
        if (chunk) Object::Destroy(chunk->ObjectRef());
    myChunks.clear();
}

// Pages count from 0, so the number made is the next index: with pages 0 and 1 present, page 2
// follows.
void BookDiscoveryWidget::OnChunkFirstVisibility() { InstantiateChunk(int(myChunks.size()), false); }

// Adds the widget to the parent's object and builds its parts beneath: a search bar 132 high
// starting at top, and a scrolling results area from top + 132 down.
Ref<BookDiscoveryWidget> BookDiscoveryWidget::Build(const ui::Builder& parent, float top) {
    using namespace theme;
    auto widget = parent.Get().AddComponent<BookDiscoveryWidget>();
    ui::Builder bar = parent.Node("SearchBar");
    screens::Band(bar, "StretchTop", 132);
    bar.Position(0, -top);
    // The field spans the grid's width: the magnifier at its start, the clear control inside its end.
    ui::Builder field = bar.Input("").Name("OnSearchInputChanged").Stretch(MARGIN, 12, MARGIN, 12);
    // The first text found under the field is taken for the placeholder, so the order of the
    // field's children matters here.
    if (auto texts = field.Get().GetComponentsInChildren<ui::Text>(true); !texts.empty())
        texts.front()->GetObject().AddComponent<SystemText>()->myKey = "SearchPlaceholder";
    if (Ref<Object> area = field.Get().Find("Text Area"))
        if (auto rect = area->GetComponent<ui::RectTransform>()) {
            // Narrows the typing area on both sides, so that text runs under neither the magnifier
            // nor the 84 wide clear control.
            rect->SetOffsetMin(rect->OffsetMin() + Vec2(56, 0));
            rect->SetOffsetMax(rect->OffsetMax() - Vec2(84, 0));
        }
    field.Icon("magnify", 44, MIST).Anchor("MiddleLeft").Position(20, 0).Size(60, 60);
    // The clear control sits inside the field's end, clear of its edge.
    ui::Builder clear = screens::IconButton(bar, "close", "OnClearSearchButton", 84);
    // The control is a child of the bar, not of the field, so it has to step in by the field's own
    // margin as well as the 12 of clearance.
    clear.Anchor("MiddleRight").Position(-MARGIN - 12, 0);
    ui::Builder area = parent.Node("Results").Stretch(0, 0, 0, top + 132);
    ui::Builder content = screens::Scroll(area, true, GAP_LARGE);
    content.Padding(ui::Padding{MARGIN, MARGIN, GAP, 260});
    // The note that closes the list: a hairline with the spark in its middle, and a line beneath.
    ui::Builder note = content.Node("EndNote").Prefer(-1, 140);
    note.Box(Fill(HAIRLINE), "Line").Anchor("UpperCenter").Position(0, -6).Size(300, 2);
    note.Box(Fill(BRASS, 2), "Spark").Anchor("UpperCenter").Position(0, -2).Size(10, 10);
    ui::TextStyle line = Caption(MIST);
    line.alignment = ui::Anchor::UpperCenter;
    ui::Builder noteText = note.Text(line, "").Name("EndNoteText").Stretch(0, 0, 0, 40);
    // UpdateEndNote leaves the note alone while its key is unchanged, so the hidden state that
    // goes with an empty key has to be set here.
    note.Active(false);
    widget->myEndNote = note.ObjectRef();
    widget->myEndNoteText = noteText.Component<ui::Text>();
    widget->mySearchInputField = field.Component<ui::InputField>();
    widget->myClearSearchButton = clear.Component<ui::Button>();
    widget->myChunkContainer = content.ObjectRef();
    // Pages measure themselves against the fixed results area, not against the content that
    // scrolls inside it.
    widget->myViewportRect = area.Component<ui::RectTransform>();
    return widget;
}

// ================================================================================ menu

void BookDiscoveryMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    // Switched on before the records are fetched, because the widget starts no routine while it is
    // inactive.
    GetObject().SetActive(true);
    DoBookStuff().Detach();
}

Task<> BookDiscoveryMenu::DoBookStuff() {
    Ref<BookManager> books = BookManager::Instance();
    if (!books) co_return;
    // The menu is already open during this wait; the list fills once the records arrive.
    auto records = co_await books->GetBookRecords({BookManager::eBookQueryType::ALL, "", {}, -1});
    // No catalogue yet is shown as an empty result.
    if (myBookListWidget) myBookListWidget->SetRecords(records ? std::move(*records) : std::vector<BookRecord>{});
}

void BookDiscoveryMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

#pragma once
// The book search: a set of book records as a scrolling list of thumbnails, narrowed as the player
// types. Every record scores 0 to 100 against the typed text; under 90 drops out, the rest show best
// first, in pages of 15 that are added as the player scrolls. Only pages in view hold thumbnails.
// Below the last page a quiet note closes the list, or says that nothing matched.

#include "books/Book.h"
#include "engine/core/Routine.h"
#include "menus/Menu.h"

#include <functional>
#include <string>
#include <vector>

class BookThumbnailElement;
namespace ui {
class Builder;
class Button;
class InputField;
class RectTransform;
class Text;
} // namespace ui

/// One page of results: up to 15 thumbnails, made only while the page overlaps the view.
class BookDiscoveryChunk : public Component {
public:
    BookDiscoveryChunk() = default;
    BookDiscoveryChunk(const BookDiscoveryChunk&) = default;

    Ref<ui::Text> myTitleText;
    Ref<Object> myElementContainer;
    std::function<void()> myFirstVisibilityCallback;
    bool myFirstVisibility = false;
    std::vector<BookRecord> myBookRecords;
    std::vector<Ref<BookThumbnailElement>> myElements;
    Ref<ui::RectTransform> myViewportRect;
    Ref<ui::RectTransform> myRect;
    bool myOutOfBounds = true;

    void Init(int page, std::vector<BookRecord> records, Ref<ui::RectTransform> viewport, bool firstVisibility,
              std::function<void()> onFirstVisibility);
    void LateUpdate() override;
    void OnDestroy() override;
    void UpdateState(bool outOfBounds);
    void DisplayBooks(bool start);
    void ClearDisplayedBooks();

    static void Build(Object& root);

private:
    Task<> SetTitle(int page);
    Routine DisplayBooksCor();
    RoutineHandle myDisplayBooksCor;
};

class BookDiscoveryWidget : public Component {
public:
    static constexpr int BOOKS_PER_CHUNK = 15;
    static constexpr int MATCH_THRESHOLD = 90;
    static constexpr const char* CHUNK_TEMPLATE = "UI/BookDiscoveryChunk";

    struct RecordData {
        BookRecord record;
        std::string queryableData;
        int queryRatio = 0;
    };

    BookDiscoveryWidget() = default;
    BookDiscoveryWidget(const BookDiscoveryWidget&) = default;

    Ref<ui::InputField> mySearchInputField;
    Ref<Object> myChunkContainer;
    Ref<ui::RectTransform> myViewportRect;
    Ref<ui::Button> myClearSearchButton;
    /// The note below the last page; shown once the last page is made, or when nothing matched.
    Ref<Object> myEndNote;
    Ref<ui::Text> myEndNoteText;

    void Awake() override;
    void OnDisable() override;

    void SetRecords(std::vector<BookRecord> records);
    void OnSearchInputChanged(const std::string& text);
    void OnClearSearchButton();
    void SendSearchAnalytics();
    void ProcessBooks(bool start);
    void DisplayChunks(bool start);
    void InstantiateChunk(int page, bool firstVisibility);
    void ClearDisplayedChunks();
    void OnChunkFirstVisibility();

    /// The record's search text: title, author, description, tags and keywords, in lower case.
    static std::string CreateQueryableDataString(const BookRecord& record);

    const std::vector<RecordData>& Filtered() const { return myFilteredRecordData; }
    const std::vector<Ref<BookDiscoveryChunk>>& Chunks() const { return myChunks; }
    int PotentialChunkCount() const { return myPotentialChunkCount; }
    bool IsBusy() const { return myProcessBooksCor.IsRunning() || myDisplayChunksCor.IsRunning(); }

    /// Builds the search bar and the result view into `parent`, below `top` units left free.
    static Ref<BookDiscoveryWidget> Build(const ui::Builder& parent, float top = 0);

    /// The "System" key of the note below the results, or empty while it is hidden.
    const std::string& EndNoteKey() const { return myEndNoteKey; }

private:
    Routine ProcessBooksCor();
    Routine DisplayChunksCor();
    void UpdateEndNote();
    Task<> ShowEndNote(std::string key);

    std::vector<BookRecord> myRecords;
    std::vector<RecordData> myRecordData;
    std::vector<RecordData> myFilteredRecordData;
    std::string mySearchQuery;
    int myPotentialChunkCount = 0;
    std::vector<Ref<BookDiscoveryChunk>> myChunks;
    RoutineHandle myProcessBooksCor, myDisplayChunksCor;
    std::string myEndNoteKey;
};

/// The Discovery tab: the search over every book of the catalogue.
class BookDiscoveryMenu : public Menu {
public:
    BookDiscoveryMenu() {
        myId = "BookDiscoveryMenu";
        myOpaque = true;
    }
    BookDiscoveryMenu(const BookDiscoveryMenu&) = default;

    Ref<BookDiscoveryWidget> myBookListWidget;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;

private:
    Task<> DoBookStuff();
};

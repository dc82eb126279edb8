#include "books/Book.h"

#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"

#include <algorithm>

bool Book::BookMarked() const { return myArchive && myArchive->BookMarked(); }
void Book::SetBookMarked(bool on) {
    if (myArchive) myArchive->SetBookMarked(on);
}
void Book::ChapterComplete() {
    if (myArchive && myArchive->Chapter() < total_chapters) {
        myArchive->SetChapter(myArchive->Chapter() + 1);
        myArchive->SetScene(0);
    }
}
float Book::CurrentChapterProgress() const { return 0; }
int Book::GetChapterContentVersion(int chapter) const {
    if (chapter < 0 || chapter >= int(chapters.size())) return -1;
    std::string text = online::TextOf(chapters[size_t(chapter)], "content_version");
    if (text.empty()) return -1;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}
ui::SpritePtr Book::GetCoverArt() { return myCover; }
int Book::GetCurrentChapter() const { return myArchive ? myArchive->Chapter() : 0; }
void Book::SetCurrentChapter(int chapter) {
    if (myArchive) myArchive->SetChapter(chapter);
}
int Book::GetCurrentScene() const { return myArchive ? myArchive->Scene() : 0; }
int Book::GetLastPlayedChapter() const { return myArchive ? myArchive->LastPlayedChapter() : -1; }
int Book::GetDisplayChapter() const {
    if (GetCurrentChapter() == 0 && GetCurrentScene() == 0) return 0;
    return GetCurrentChapter() + 1;
}
std::shared_ptr<OutfitArchive> Book::GetPlayerLastSceneOutfit() const {
    return myArchive ? myArchive->GetPlayerLastSceneOutfit() : nullptr;
}
Task<> Book::LoadChapterInfo(std::function<void()> callback) {
    total_chapters = int(chapters.size());
    if (callback) callback();
    co_return;
}
Task<> Book::LoadCoverArt(std::function<void(const std::string& id)> callback) {
    if (callback) callback(id);
    co_return;
}
void Book::SaveBook() {
    if (!myArchive) return;
    myArchive->SetSeriesId(series_id);
    myArchive->SetBookId(book_id);
    ArchiveManager::StoreArchive(myArchive);
    ArchiveManager::Save(false);
}
void Book::SetLoverConfig(const std::string& loverId, std::shared_ptr<HumanConfig> config) {
    if (myArchive && config) myArchive->SetLoverConfig(loverId, std::move(config));
}
void Book::SetFromOnline(const OnlineRecord& record) {
    id = online::TextOf(record, "id");
    title = online::TextOf(record, "title");
    description = online::TextOf(record, "description");
    series_id = online::TextOf(record, "series_id");
    book_id = online::TextOf(record, "book_id");
    if (auto count = record.find("chapters"); count != record.end() && count->is_number_integer())
        chapters.assign(size_t(std::max(0, count->get<int>())), OnlineRecord::object());
    myArchive = ArchiveManager::GetArchive<BookArchive>(id, true);
}

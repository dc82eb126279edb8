#include "books/BookManager.h"

#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"

#include <algorithm>

Task<> BookManager::Initialize() {
    myLoaded = true;
    co_return;
}

Task<std::shared_ptr<Book>> BookManager::GetBook(SceneInfo scene, std::function<void(std::shared_ptr<Book>)> ready) {
    auto book = std::make_shared<Book>();
    book->series_id = scene.series;
    book->book_id = scene.book;
    book->id = scene.series + scene.book;
    book->location = scene.location;
    book->SetArchive(ArchiveManager::GetArchive<BookArchive>(book->id, true));
    if (ready) ready(book);
    co_return book;
}

Task<std::optional<std::vector<OnlineRecord>>> BookManager::GetBookRecords(BookQuery query) {
    if (!myLoaded || query.type == eBookQueryType::DEV) co_return std::nullopt;
    std::vector<OnlineRecord> out;
    auto has = [&](const std::string& v) {
        return std::find(query.values.begin(), query.values.end(), v) != query.values.end();
    };
    for (const OnlineRecord& r : myRecords) {
        bool take = query.type == eBookQueryType::ALL ||
                    (query.type == eBookQueryType::EXPLICIT && has(online::TextOf(r, "id"))) ||
                    (query.type == eBookQueryType::GENRE && has(online::TextOf(r, "genre"))) ||
                    (query.type == eBookQueryType::AUTHOR && has(online::TextOf(r, "author")));
        if (query.type == eBookQueryType::BOOKMARK) {
            auto archive = ArchiveManager::GetArchive<BookArchive>(online::TextOf(r, "id"), false);
            take = archive && archive->BookMarked();
        }
        if (take) out.push_back(r);
    }
    co_return out;
}

Task<std::vector<std::shared_ptr<Book>>> BookManager::GetLocalBooks() {
    co_return std::vector<std::shared_ptr<Book>>{};
}

void BookManager::PlayBook(std::shared_ptr<Book> book, int chapter, int scene) {
    if (!book) return;
    if (auto archive = book->Archive()) archive->SetLastPlayedChapter(chapter);
    book->SaveBook();
    SceneInfo info(book->series_id, book->book_id, SceneInfo::MakeId("CH", chapter), SceneInfo::MakeId("SN", scene),
                   book->location);
    if (loadBookPlayer) loadBookPlayer(info, book->GetLoadingScreen());
}

void BookManager::ResetBook(std::shared_ptr<Book> book) {
    if (!book || !book->Archive()) return;
    book->Archive()->SetChapter(0);
    book->Archive()->SetScene(0);
    book->Archive()->SetLastPlayedChapter(-1);
}

void BookManager::ResetChapter(std::shared_ptr<Book> book) {
    if (!book || !book->Archive()) return;
    book->Archive()->SetScene(0);
    book->Archive()->SetLastPlayedChapter(-1);
}

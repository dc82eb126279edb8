// Book records from the service: the catalogue's "BookInfo" records fill books, and the player's
// saved book progress records fill the book archives, as a download of either would.

#include "Stage.h"
#include "books/Book.h"
#include "books/BooksTypes.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "online/services/OnlineValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Once([] {
        RegisterFoundationTypes();
        RegisterBooksTypes();
        io::Prefs::Open((fuzz::Scratch() / io::Prefs::FILE_NAME).string());
    });
    auto json = io::ParseJson(fuzz::Text(data, size));
    if (!json) return 0;
    std::vector<RecordMap> records;
    for (const Json& document : json->is_array() ? *json : Json::array({*json}))
        if (document.is_object()) records.push_back(online::ToRecord(document));
    for (const RecordMap& record : records) {
        auto book = std::make_shared<Book>();
        try {
            book->SetFromOnline(record);
        } catch (const BookRecordError&) {}
        online::ToDocument(record);
    }
    ArchiveManager::OnlineArchiveLoaded(ArchiveManager::BOOK_DB, records);
    // What was stored reads back, and the next input starts from an empty store.
    ArchiveManager::LoadLocal();
    ArchiveManager::ClearLocal();
    ArchiveManager::LoadLocal();
    return 0;
}

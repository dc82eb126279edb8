#pragma once
// A phone on a loopback backend (the online fixture) with the book layer's types, the log lines of
// the run, and helpers that seed book records, chapter records and stored files on the backend.

#include "books/Book.h"
#include "books/BookManager.h"
#include "books/BooksTypes.h"
#include "engine/core/Log.h"
#include "foundation/archives/BookArchive.h"
#include "online/OnlineFixture.h"

#include <string>
#include <vector>

class BooksFixture : public OnlineFixture {
protected:
    std::vector<std::pair<LogLevel, std::string>> lines;
    int hook = 0;

    void SetUp() override {
        OnlineFixture::SetUp();
        RegisterBooksTypes();
        hook = Log::AddHook([this](LogLevel level, std::string_view text, std::string_view) {
            lines.emplace_back(level, std::string(text));
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook);
        OnlineFixture::TearDown();
    }

    /// How many log lines contain the text.
    int Logged(std::string_view text) const {
        int n = 0;
        for (auto& [level, line] : lines)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    static std::string BookInfoPath(const std::string& series, const std::string& book,
                                    const std::string& lang = "EN") {
        return "Series/" + series + "/Books/" + book + "/BookInfo/" + lang;
    }
    static std::string ChapterPath(const std::string& series, const std::string& book, const std::string& chapter) {
        return "Series/" + series + "/Books/" + book + "/Chapters/" + chapter;
    }

    void PutDoc(const std::string& path, const Json& fields) { Console()->Docs().Set(path, fields); }
    void PutFile(const std::string& storagePath, const std::string& bytes) {
        ASSERT_TRUE(Console()->Storage().Put(storagePath, bytes));
    }

    /// A book whose chapter records have been read from the backend.
    std::shared_ptr<Book> OnlineBook(const std::string& series, const std::string& book) {
        auto b = std::make_shared<Book>();
        BookRecord record;
        record.Set("id", series + book);
        record.Set("series_id", series);
        record.Set("book_id", book);
        record.Set("title", "A Book");
        b->SetFromOnline(record);
        auto read = b->LoadChapterInfo();
        Await(read);
        return b;
    }

    std::string Cache() const { return (dir / "profile/Cache").string(); }
    std::string ReadCache(const std::string& relative) const {
        std::ifstream in(dir / "profile/Cache" / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

/*
 * Enters Book and BookManager in the Types registry by name, once however often it is called.
 */
#include "books/BooksTypes.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "engine/core/Reflect.h"

void RegisterBooksTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<Book>("Book");
    Types::Register<BookManager>("BookManager");
}

#include "books/BooksTypes.h"

#include "engine/core/Reflect.h"

void RegisterBooksTypes() {}

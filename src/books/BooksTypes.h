#pragma once
// Registers the book layer's reflected types (books, their progress and the content cache), so that scenes and files
// that name them can create them by name.

void RegisterBooksTypes();

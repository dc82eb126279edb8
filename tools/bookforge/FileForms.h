#pragma once
// The file form of the story components that the scene player does not provide in this build: the
// fields they are read from and written with, and nothing else. Each is registered under its class
// name only when no real class has that name, so the real classes take over as they arrive.

namespace bookforge {

void RegisterMissingFileForms();

} // namespace bookforge

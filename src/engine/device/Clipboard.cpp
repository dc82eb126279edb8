/*
 * Keeps its own copy of the copied text beside SDL's clipboard, so that copy and paste work within
 * the program even when SDL video isn't running.
 */
#include "engine/device/Clipboard.h"

#include <SDL.h>

namespace device {

namespace {
std::string& Kept() {
    static std::string text;
    return text;
}
} // namespace

void Clipboard::SetText(std::string_view utf8) {
    Kept() = std::string(utf8);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(Kept().c_str());
}

std::string Clipboard::GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL allocated this buffer, so SDL_free must release it, after the copy.
        SDL_free(text);
        return out;
    }
    return Kept();
}

} // namespace device

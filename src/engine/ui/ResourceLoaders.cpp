#include "engine/ui/ResourceLoaders.h"

#include "engine/audio/Clip.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/render/Texture.h"
#include "engine/ui/drawing/Sprite.h"

#include <filesystem>

namespace ui {

namespace {
/// The width of the reference canvas: a picture this wide fills the screen.
constexpr int FULL_SCREEN_WIDTH = 1080;

struct Read {
    std::string png;
    std::string name;
};
} // namespace

void RegisterResourceLoaders() {
    gfx::RegisterResourceLoaders();
    io::Resources::Register<Sprite, Read>(
        {".png"},
        [](const std::string& file) -> std::shared_ptr<Read> {
            auto bytes = io::Path::ReadFile(file);
            if (!bytes || !io::Png::Size(*bytes)) return nullptr;
            return std::make_shared<Read>(Read{std::move(*bytes), std::filesystem::path(file).stem().string()});
        },
        [](Read& read) -> std::shared_ptr<Sprite> {
            // A full-screen picture is drawn at about its own size or a little smaller, where mipmaps
            // would add a third to its memory and nothing to the picture.
            auto size = io::Png::Size(read.png);
            bool fullScreen = size && size->first >= FULL_SCREEN_WIDTH;
            auto texture = gfx::Texture::FromPng(std::move(read.png), !fullScreen);
            if (!texture) return nullptr;
            // Such a picture stands behind one screen (a loading screen, a menu's backdrop): hidden,
            // it goes back to its file rather than hold megabytes.
            if (fullScreen) texture->KeepFile();
            texture->SetName(std::move(read.name));
            auto sprite = Sprite::Whole(texture, {texture->Width(), texture->Height()});
            return std::const_pointer_cast<Sprite>(sprite);
        });
    io::Resources::Register<audio::Clip>({".ogg", ".wav"},
                                         [](const std::string& file) { return audio::Clip::FromFile(file); });
}

} // namespace ui

#include "engine/ui/ResourceLoaders.h"

#include "engine/audio/Clip.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace ui {

void RegisterResourceLoaders() {
    gfx::RegisterResourceLoaders();
    io::Resources::Register<Sprite, io::Image>(
        {".png"},
        [](const std::string& file) -> std::shared_ptr<io::Image> {
            auto bytes = io::Path::ReadFile(file);
            auto image = bytes ? io::Png::Decode(*bytes) : std::nullopt;
            return image ? std::make_shared<io::Image>(std::move(*image)) : nullptr;
        },
        [](io::Image& decoded) -> std::shared_ptr<Sprite> {
            gfx::Image image{decoded.width, decoded.height, std::move(decoded.rgba)};
            auto texture = gfx::Texture::FromImage(image, true, false);
            if (!texture) return nullptr;
            auto sprite = Sprite::Whole(texture, {image.width, image.height});
            return std::const_pointer_cast<Sprite>(sprite);
        });
    io::Resources::Register<audio::Clip>({".ogg", ".wav"},
                                         [](const std::string& file) { return audio::Clip::FromFile(file); });
}

} // namespace ui

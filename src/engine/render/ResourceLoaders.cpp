#include "engine/render/ResourceLoaders.h"

#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"

namespace gfx {

namespace {
std::shared_ptr<io::Image> Decode(const std::string& file) {
    auto bytes = io::Path::ReadFile(file);
    if (!bytes) return nullptr;
    auto image = io::Png::Decode(*bytes);
    return image ? std::make_shared<io::Image>(std::move(*image)) : nullptr;
}
} // namespace

void RegisterResourceLoaders() {
    io::Resources::Register<Texture, io::Image>(
        {".png"}, [](const std::string& file) { return Decode(file); },
        [](io::Image& decoded) {
            Image image{decoded.width, decoded.height, std::move(decoded.rgba)};
            return Texture::FromImage(image, true, true);
        });
}

} // namespace gfx

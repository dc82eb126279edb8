#include "engine/render/ResourceLoaders.h"

#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"

#include <filesystem>

namespace gfx {

namespace {
/// A file read on a worker: the PNG's bytes (checked to be one), or its pixels, and the name its
/// texture goes by (the file's, without folder and extension).
struct Read {
    std::string png;
    io::Image image;
    std::string name;
};

std::shared_ptr<Read> ReadPng(const std::string& file) {
    auto bytes = io::Path::ReadFile(file);
    if (!bytes || !io::Png::Size(*bytes)) return nullptr;
    return std::make_shared<Read>(Read{std::move(*bytes), {}, std::filesystem::path(file).stem().string()});
}

std::shared_ptr<Read> Decode(const std::string& file) {
    auto bytes = io::Path::ReadFile(file);
    auto image = bytes ? io::Png::Decode(*bytes) : std::nullopt;
    if (!image) return nullptr;
    return std::make_shared<Read>(Read{{}, std::move(*image), {}});
}
} // namespace

void RegisterResourceLoaders() {
    // A texture stays encoded until it is first drawn, and keeps no CPU copy once uploaded.
    io::Resources::Register<Texture, Read>(
        {".png"}, [](const std::string& file) { return ReadPng(file); },
        [](Read& read) {
            auto texture = Texture::FromPng(std::move(read.png), true);
            if (texture) texture->SetName(std::move(read.name));
            return texture;
        });
    // The same file as pixels in memory, for what reads them on the CPU.
    io::Resources::Register<Image, Read>(
        {".png"}, [](const std::string& file) { return Decode(file); },
        [](Read& read) {
            return std::make_shared<Image>(Image{read.image.width, read.image.height, std::move(read.image.rgba)});
        });
}

} // namespace gfx

#include "engine/resources/TextureCache.h"

#include <fstream>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

namespace {
std::optional<PictureSize> pngSizeOfFile(const std::string& path) {
    std::uint8_t header[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    return readPngSize(header, sizeof header);
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name))
        return name;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture* TextureCache::addImage(const std::string& filename) {
    if (auto it = textures_.find(filename); it != textures_.end())
        return it->second.get();
    const std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    if (auto it = textures_.find(full); !full.empty() && it != textures_.end())
        return it->second.get();
    Texture* texture = nullptr;
    if (!full.empty()) {
        if (const auto size = pngSizeOfFile(full)) {
            // Most pictures are not drawn in the first frames (and never in an undrawn headless
            // run): only their size is read now, the file itself when the pixels are needed.
            texture = Texture::createDecodedOnFirstUse(
                size->width, size->height, [full] { return decodeImageFile(full); }, full);
        } else if (auto data = FileUtils::getInstance().getDataFromFile(full)) {
            if (auto image = decodeImage(data->data(), data->size(), filename))
                texture = Texture::create(std::make_shared<const Image>(std::move(*image)), full);
        }
    }
    if (!texture) {
        if (reportedMissing_.insert(filename).second)
            ENG_LOG_WARN("texture", "missing or undecodable picture: %s", filename.c_str());
        return nullptr;
    }
    textures_[full] = texture;
    return texture;
}

Texture* TextureCache::addImage(const std::string& key, Image image) {
    Texture* texture = Texture::create(std::make_shared<const Image>(std::move(image)), key);
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng

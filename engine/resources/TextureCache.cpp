#include "engine/resources/TextureCache.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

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
    std::optional<std::vector<std::uint8_t>> data;
    if (!full.empty())
        data = FileUtils::getInstance().getDataFromFile(full);
    Texture* texture = nullptr;
    if (data) {
        if (const auto size = readPngSize(data->data(), data->size())) {
            // Most pictures are not drawn in the first frames (and never in an undrawn headless
            // run): only their size is read now.
            auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*data));
            texture = Texture::createDecodedOnFirstUse(
                size->width, size->height,
                [bytes, filename] { return decodeImage(bytes->data(), bytes->size(), filename); },
                full);
        } else if (auto image = decodeImage(data->data(), data->size(), filename)) {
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

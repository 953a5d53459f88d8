#include "engine/resources/TextureCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& filename) {
    if (auto it = textures_.find(filename); it != textures_.end())
        return it->second.get();
    auto data = FileUtils::getInstance().getDataFromFile(filename);
    std::optional<Image> image;
    if (data)
        image = decodeImage(data->data(), data->size(), filename);
    if (!image) {
        if (!reportedMissing_[filename]) {
            reportedMissing_[filename] = true;
            ENG_LOG_WARN("texture", "missing or undecodable picture: %s", filename.c_str());
        }
        return nullptr;
    }
    Texture* texture = Texture::create(std::make_shared<const Image>(std::move(*image)), filename);
    textures_[filename] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng

#include "engine/resources/Texture.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<unsigned> nextTextureId{1};
}

Texture::Texture(std::shared_ptr<const Image> image, std::string key)
    : image_(std::move(image)), key_(std::move(key)), id_(nextTextureId++) {}

Texture* Texture::create(std::shared_ptr<const Image> image, std::string key) {
    if (!image)
        image = std::make_shared<Image>();
    auto* texture = new Texture(std::move(image), std::move(key));
    texture->autorelease();
    return texture;
}

}  // namespace eng

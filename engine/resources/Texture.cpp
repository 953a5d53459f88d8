#include "engine/resources/Texture.h"

#include <atomic>

#include "engine/base/Log.h"

namespace eng {

namespace {
std::atomic<unsigned> nextTextureId{1};
}

Texture::Texture(std::shared_ptr<const Image> image, std::string key)
    : image_(std::move(image)),
      width_(image_->width),
      height_(image_->height),
      key_(std::move(key)),
      id_(nextTextureId++),
      decoded_(true) {}

Texture::Texture(int width, int height, Decoder decode, std::string key)
    : decode_(std::move(decode)),
      width_(width),
      height_(height),
      key_(std::move(key)),
      id_(nextTextureId++) {}

Texture* Texture::create(std::shared_ptr<const Image> image, std::string key) {
    if (!image)
        image = std::make_shared<Image>();
    auto* texture = new Texture(std::move(image), std::move(key));
    texture->autorelease();
    return texture;
}

Texture* Texture::createDecodedOnFirstUse(int width, int height, Decoder decode, std::string key) {
    if (!decode || width <= 0 || height <= 0)
        return create(nullptr, std::move(key));
    auto* texture = new Texture(width, height, std::move(decode), std::move(key));
    texture->autorelease();
    return texture;
}

const std::shared_ptr<const Image>& Texture::getImage() const {
    if (decoded_.load(std::memory_order_acquire))
        return image_;
    std::call_once(decodeOnce_, [this] {
        std::optional<Image> decoded = decode_();
        decode_ = nullptr;
        if (decoded && decoded->width == width_ && decoded->height == height_) {
            image_ = std::make_shared<const Image>(std::move(*decoded));
        } else {
            if (decoded)
                ENG_LOG_WARN("texture", "%s decoded to %d x %d instead of %d x %d; not drawn",
                             key_.c_str(), decoded->width, decoded->height, width_, height_);
            image_ = std::make_shared<const Image>();
        }
        decoded_.store(true, std::memory_order_release);
    });
    return image_;
}

bool Texture::isDecoded() const {
    return decoded_.load(std::memory_order_acquire);
}

}  // namespace eng

/*
 * Holds a picture's pixels, either given at creation or produced on first request. For the second
 * kind, getImage() and getRows() call open(), which leaves either a finished image with decoded_
 * set, or slices_ with decoded_ still false until getImage() decodes the rest. image_ is written
 * before decoded_ is stored with release order, so a thread that loads true with acquire order may
 * read image_ without a lock. Failures end in an empty image.
 */
#include "engine/resources/Texture.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/resources/PngSlicedPicture.h"

namespace eng {

namespace {
std::atomic<unsigned> nextTextureId{1};

// Turns the empty image that marks a failure into null for getRows().
const Image* drawable(const std::shared_ptr<const Image>& image) {
    return image && image->width > 0 && image->height > 0 ? image.get() : nullptr;
}
}  // namespace

// The size is read from image_ because the parameter has been moved from; this relies on image_
// being declared before width_ and height_. The image must not be null, which create() ensures.
Texture::Texture(std::shared_ptr<const Image> image, std::string key)
    : image_(std::move(image)),
      width_(image_->width),
      height_(image_->height),
      key_(std::move(key)),
      id_(nextTextureId++),
      decoded_(true) {}

Texture::Texture(int width, int height, Opener open, std::string key)
    : open_(std::move(open)),
      width_(width),
      height_(height),
      key_(std::move(key)),
      id_(nextTextureId++) {}

Texture::~Texture() = default;

Texture* Texture::create(std::shared_ptr<const Image> image, std::string key) {
    if (!image)
        image = std::make_shared<Image>();
    auto* texture = new Texture(std::move(image), std::move(key));
    texture->autorelease();
    return texture;
}

Texture* Texture::createDecodedOnFirstUse(int width, int height, Decoder decode, std::string key) {
    if (!decode)
        return create(nullptr, std::move(key));
    return createOpenedOnFirstUse(
        width, height,
        [decode = std::move(decode)] {
            return Opened{nullptr, decode()};
        },
        std::move(key));
}

Texture* Texture::createOpenedOnFirstUse(int width, int height, Opener open, std::string key) {
    // A size of zero or less gives an empty 0 x 0 texture, and the opener never runs.
    if (!open || width <= 0 || height <= 0)
        return create(nullptr, std::move(key));
    auto* texture = new Texture(width, height, std::move(open), std::move(key));
    texture->autorelease();
    return texture;
}

void Texture::open() const {
    // Threads arriving together wait for the one running the opener. If it throws, the flag stays
    // unset and the next call tries again.
    std::call_once(openOnce_, [this] {
        Opened opened = open_();
        open_ = nullptr;
        const Image* sliced = opened.slices ? opened.slices->picture().get() : nullptr;
        if (sliced && sliced->width == width_ && sliced->height == height_) {
            slices_ = std::move(opened.slices);
            // decoded_ stays false here, which sends callers on to slices_.
            return;
        }
        // The pixels are unusable, so an image with just the mismatched size is handed to keep(),
        // which logs both sizes and stores an empty image.
        if (sliced) {
            opened.whole = Image();
            opened.whole->width = sliced->width;
            opened.whole->height = sliced->height;
        }
        keep(std::move(opened.whole));
    });
}

void Texture::keep(std::optional<Image> decoded) const {
    if (decoded && decoded->width == width_ && decoded->height == height_) {
        image_ = std::make_shared<const Image>(std::move(*decoded));
    } else {
        if (decoded)
            ENG_LOG_WARN("texture", "%s decoded to %d x %d instead of %d x %d; not drawn",
                         key_.c_str(), decoded->width, decoded->height, width_, height_);
        image_ = std::make_shared<const Image>();
    }
    decoded_.store(true, std::memory_order_release);
}

const std::shared_ptr<const Image>& Texture::getImage() const {
    if (decoded_.load(std::memory_order_acquire))
        return image_;
    open();
    if (decoded_.load(std::memory_order_acquire))
        return image_;
    // A failed decode also sets decoded_, so it is not retried and getRows() returns null from
    // then on.
    std::call_once(wholeOnce_, [this] {
        image_ = slices_->decodeAll() ? slices_->picture() : std::make_shared<const Image>();
        decoded_.store(true, std::memory_order_release);
    });
    return image_;
}

const Image* Texture::getRows(int firstRow, int endRow) const {
    if (decoded_.load(std::memory_order_acquire))
        return drawable(image_);
    open();
    if (decoded_.load(std::memory_order_acquire))
        return drawable(image_);
    // Decoding rows does not set decoded_, even when it covers them all; later calls come through
    // here until getImage() has run.
    return slices_->decodeRows(firstRow, endRow) ? slices_->picture().get() : nullptr;
}

bool Texture::isDecoded() const {
    return decoded_.load(std::memory_order_acquire);
}

}  // namespace eng

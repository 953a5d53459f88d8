/*
 * Decodes a picture once and packs its transparency into words, so that later lookups need only
 * bit arithmetic. initWithFile() and the lookups must agree on the bit order, highest bit first.
 */
#include "game/collision/CollisionData.h"

#include <optional>
#include <stdexcept>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

CollisionData* CollisionData::create(const std::string& path) {
    auto* data = new CollisionData();
    if (!data->initWithFile(path)) {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool CollisionData::initWithFile(const std::string& path) {
    std::optional<eng::Image> image;
    if (auto bytes = eng::FileUtils::getInstance().getDataFromFile(path))
        image = eng::decodeImage(bytes->data(), bytes->size(), path);
    words_.clear();
    // An unreadable picture gives zero sizes, so the loops below never touch the empty image.
    width_ = image ? image->width : 0;
    height_ = image ? image->height : 0;

    std::uint32_t acc = 0;
    int n = 0;
    // The count runs on across rows: at width 10, pixel (2, 3) has index 32 and opens the second
    // word.
    for (int row = height_ - 1; row >= 0; --row) {
        for (int x = 0; x < width_; ++x) {
            // The decoder always yields RGBA8, so a picture without alpha is fully opaque.
            if (image->pixel(x, row)[3] <= kTransparentAlpha)
                acc |= 1u << (31 - n);
            if (++n == 32) {
                words_.push_back(acc);
                acc = 0;
                n = 0;
            }
        }
    }
    words_.push_back(acc);
    return true;
}

bool CollisionData::haveCollisionAt(int index) const {
    // The check covers whole words, so unused bits of the last word pass and read as opaque.
    if (index < 0 || static_cast<std::size_t>(index / 32) >= words_.size())
        throw std::out_of_range("CollisionData::haveCollisionAt: index beyond the mask");
    const std::uint32_t word = words_[static_cast<std::size_t>(index / 32)];
    return ((word >> (31 - index % 32)) & 1u) == 0;
}

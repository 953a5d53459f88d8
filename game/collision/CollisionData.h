#pragma once

// One bit per pixel of a picture: 1 where the pixel is (nearly) transparent. The mouth in
// the floor asks it whether the player's feet are over its opening.
//
// Pixels are numbered from the bottom row up, left to right, running on across rows: pixel
// (x, y), y counted upwards, is bit 31 - i % 32 of word i / 32 with i = x + y * width. The
// word under construction is always stored at the end, so there are width * height / 32 + 1
// words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class CollisionData : public eng::Ref {
  public:
    // Alpha at or below this counts as transparent.
    static constexpr std::uint8_t kTransparentAlpha = 9;

    // Autoreleased; a picture that cannot be read gives an empty 0 x 0 mask.
    static CollisionData* create(const std::string& path);
    // Reads the picture through the resource search paths; always true.
    bool initWithFile(const std::string& path);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<std::uint32_t>& getWords() const { return words_; }

    // True over an opaque pixel. Throws std::out_of_range for an index whose word is not
    // stored (or a negative one); callers go through haveCollisionAtCoord.
    bool haveCollisionAt(int index) const;
    // False outside the picture. Inline: the mouths ask it every frame.
    bool haveCollisionAtCoord(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return false;
        // Inside the picture the word is always stored.
        const auto index = static_cast<std::size_t>(x + y * width_);
        return ((words_[index / 32] >> (31 - index % 32)) & 1u) == 0;
    }

  private:
    CollisionData() = default;

    std::vector<std::uint32_t> words_;
    int width_ = 0;
    int height_ = 0;
};

#pragma once

// The sprite-frame atlas description in TexturePacker's format-2 plist: what the writer puts
// out and the reader (used by the content checks) gets back.

#include <map>
#include <optional>
#include <string>

#include "Surface.h"

namespace content {

struct AtlasFrame {
    PixelRect frame;       // area in the texture; w x h unrotated
    bool rotated = false;  // stored turned 90 degrees clockwise (occupies h x w)
    double offsetX = 0;    // trimmed centre minus original centre, pixels, y up
    double offsetY = 0;
    PixelRect sourceColorRect;  // trimmed area inside the original, y down
    int sourceW = 0;            // untrimmed size in pixels
    int sourceH = 0;
};

struct AtlasDescription {
    std::string textureFileName;
    int textureW = 0;
    int textureH = 0;
    std::map<std::string, AtlasFrame> frames;
};

std::string writeAtlasPlist(const AtlasDescription& atlas);

// Reads format 2 (the only one written here); empty when the file is not such a plist.
std::optional<AtlasDescription> readAtlasPlist(const std::string& path, std::string* error);

}  // namespace content

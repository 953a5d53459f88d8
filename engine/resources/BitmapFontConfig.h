#pragma once

// AngelCode BMFont descriptions in the text form (.fnt): metrics, pages, glyphs, kerning.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct BitmapFontChar {
    std::uint32_t id = 0;
    int x = 0;  // pixels in the page, y down
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
    int channel = 15;
};

struct BitmapFontConfig {
    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int spacing[2] = {0, 0};
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::vector<std::string> pages;  // full paths, by page id
    std::unordered_map<std::uint32_t, BitmapFontChar> chars;

    const BitmapFontChar* getChar(std::uint32_t id) const;
    // 0 when the pair has no kerning.
    int getKerning(std::uint32_t first, std::uint32_t second) const;
    void setKerning(std::uint32_t first, std::uint32_t second, int amount);

  private:
    std::unordered_map<std::uint64_t, int> kerning_;
};

struct BitmapFontResult {
    bool ok = false;
    BitmapFontConfig config;
    std::string error;  // "<file>: <reason>" when !ok
};

// Page files are resolved beside the .fnt and must stay inside the resource root.
BitmapFontResult loadBitmapFont(const std::string& filename);
// `path` is the full path the page names are resolved against.
BitmapFontResult parseBitmapFont(std::string_view text, const std::string& path);

}  // namespace eng

#include "engine/resources/TrueTypeText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace eng {

namespace {
bool ensureTtf() {
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

void reportOnce(const std::string& font, const char* why) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(font).second)
        ENG_LOG_WARN("font", "cannot use TrueType font %s: %s", font.c_str(), why);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}
}  // namespace

std::optional<Image> renderTrueTypeText(const std::string& utf8, const TrueTypeTextStyle& style) {
    if (!ensureTtf()) {
        reportOnce(style.fontFile, TTF_GetError());
        return std::nullopt;
    }
    auto data = FileUtils::getInstance().getDataFromFile(style.fontFile);
    if (!data || data->empty()) {
        reportOnce(style.fontFile, "file not found");
        return std::nullopt;
    }
    // The font reads from the buffer while open; both go away at the end of this call.
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1,
                       std::max(style.pixelSize, 1));
    if (!font) {
        reportOnce(style.fontFile, TTF_GetError());
        return std::nullopt;
    }
    const int lineSkip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : splitLines(utf8)) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (s)
            width = std::max(width, s->w);
        rendered.push_back(s);
    }
    TTF_CloseFont(font);

    Image image;
    image.width = width;
    image.height = lineSkip * static_cast<int>(rendered.size());
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    for (std::size_t l = 0; l < rendered.size(); ++l) {
        SDL_Surface* s = rendered[l];
        if (!s)
            continue;
        const int shift = style.alignment == TextHAlignment::Left     ? 0
                          : style.alignment == TextHAlignment::Center ? (width - s->w) / 2
                                                                      : width - s->w;
        const int top = static_cast<int>(l) * lineSkip;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && top + y < image.height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            std::uint8_t* dst =
                image.rgba.data() + (static_cast<std::size_t>(top + y) * image.width + shift) * 4;
            std::memcpy(dst, src, static_cast<std::size_t>(s->w) * 4);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return image;
}

}  // namespace eng

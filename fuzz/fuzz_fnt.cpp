#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzRoot.h"
#include "engine/resources/BitmapFontConfig.h"
#include "engine/resources/BitmapTextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = fuzzRoot();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::BitmapFontResult font = eng::parseBitmapFont(text, root + "/fonts/fuzz.fnt");
    // Lay the file's own bytes out in whatever font came of it.
    eng::layoutBitmapText(font.config, text.substr(0, 256), eng::TextHAlignment::Center);
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngSlicedPicture.h"

// The plain decoder on its own: whatever it takes must come out whole or not at all. A picture
// in slices, decoded a few rows at a time in an order the input picks and then whole, must
// never give a row other than the ordinary decode of the whole stream gives, and comes out
// whole only when that decode does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto image = eng::decodePlainPng(data, size)) {
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 4;
        if (image->rgba.size() != expected)
            __builtin_trap();
    }
    eng::ByteBuffer bytes(data, data + size);
    const auto sliced = eng::PngSlicedPicture::open(bytes, "fuzz");
    if (!sliced)
        return 0;
    std::optional<eng::Image> whole = eng::decodePlainPng(data, size, false);
    if (!whole)
        whole = eng::decodeWithImageLibrary(data, size, "fuzz");
    const eng::Image& picture = *sliced->picture();
    const int height = picture.height;
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    // Rows verified on their own may come before a later slice turns out to be damaged.
    const int start = data[size - 1] % height;
    for (int first : {start, 0, height - 1}) {
        if (!sliced->decodeRows(first, first + 1))
            break;
        if (whole && std::memcmp(picture.rgba.data() + first * row,
                                 whole->rgba.data() + first * row, row) != 0)
            __builtin_trap();
    }
    if (sliced->decodeAll() && !(whole && picture.rgba == whole->rgba))
        __builtin_trap();
    return 0;
}

// Every built picture decoded by the engine matches libpng's reading of it byte for byte, the
// second time too: a decoded picture's buffer is not zeroed first, so a byte the decoder left
// unwritten would show the heap's last contents (another picture's pixels) here.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace {

struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Reference> readWithLibpng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Reference ref{static_cast<int>(image.width), static_cast<int>(image.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, ref.rgba.data(), 0, nullptr))
        return std::nullopt;
    return ref;
}

std::vector<std::string> builtPictures() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MW_CONTENT_ROOT))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool sameAs(const std::optional<eng::Image>& decoded, const Reference& ref) {
    return decoded && decoded->width == ref.width && decoded->height == ref.height &&
           decoded->rgba == ref.rgba;
}

}  // namespace

TEST(ContentPictures, EveryPictureDecodesToLibpngsPixelsEveryTime) {
    const std::vector<std::string> paths = builtPictures();
    ASSERT_GE(paths.size(), 10u) << "content not built under " << MW_CONTENT_ROOT;
    std::vector<Reference> references;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::optional<Reference> ref = readWithLibpng(path);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(sameAs(eng::decodeImageFile(path), *ref));
        references.push_back(std::move(*ref));
    }
    // Again in the other order, on a heap full of freed pictures; and through the bytes read
    // as the texture cache reads them.
    for (std::size_t i = paths.size(); i-- > 0;) {
        SCOPED_TRACE(paths[i]);
        const std::optional<eng::ByteBuffer> bytes = eng::readWholeFile(paths[i]);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), std::filesystem::file_size(paths[i]));
        EXPECT_TRUE(
            sameAs(eng::decodeImage(bytes->data(), bytes->size(), paths[i]), references[i]));
    }
}

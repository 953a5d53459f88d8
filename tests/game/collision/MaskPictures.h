/*
 * Makes small pictures with chosen alpha values and saves them as PNG files, so that masks are
 * loaded through real files. PictureFolder owns a temporary folder that is deleted along with the
 * object, so paths from write() are good only while it lives.
 */
#pragma once

// Tiny pictures written to a fresh folder for the mask tests.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace collision_test {

// Alpha values given top row first, as pictures are stored; colour is irrelevant.
inline eng::Image pictureWithAlpha(int width, int height, const std::vector<std::uint8_t>& alpha) {
    eng::Image image;
    image.width = width;
    image.height = height;
    // Fills all four channels, then overwrites each alpha byte: pixel 2 has its alpha at byte 11.
    // The list must not hold more than width * height values.
    image.rgba.resize(static_cast<std::size_t>(width * height * 4), 200);
    for (std::size_t i = 0; i < alpha.size(); ++i) image.rgba[i * 4 + 3] = alpha[i];
    return image;
}

class PictureFolder {
  public:
    PictureFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Needs a running test for its name; the process id keeps parallel runs apart.
        path_ = std::filesystem::temp_directory_path() /
                ("mw_masks_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~PictureFolder() { std::filesystem::remove_all(path_); }

    std::string write(const std::string& name, const eng::Image& image) const {
        const std::string file = (path_ / name).string();
        // A failed write marks the test as failed, but the path is still returned.
        EXPECT_TRUE(eng::writePng(image, file)) << file;
        return file;
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace collision_test

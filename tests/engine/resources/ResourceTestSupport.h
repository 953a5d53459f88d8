/*
 * Two scope guards swap process-wide state for a test's lifetime: one points the shared FileUtils
 * at a fresh temporary directory, the other replaces the log sink. Each saves the previous setting
 * in its constructor and puts it back in its destructor, so guards of one kind must be destroyed
 * in reverse order of creation. Tests fill the directory through the write methods and then read
 * what was logged.
 */
#pragma once

// A throw-away resource root for loader tests, and a log capture to assert on messages.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace eng::test {

class TempResourceRoot {
  public:
    TempResourceRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mw_resources_XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so the pattern must be a
        // writable string.
        root_ = ::mkdtemp(pattern.data());
        auto& files = FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        oldPaths_ = files.getSearchPaths();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    }
    ~TempResourceRoot() {
        auto& files = FileUtils::getInstance();
        files.setResourceRoot(oldRoot_);
        files.setSearchPaths(oldPaths_);
        // With an error code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would restore the settings and delete the same directory a second time.
    TempResourceRoot(const TempResourceRoot&) = delete;
    TempResourceRoot& operator=(const TempResourceRoot&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::string full(const std::string& relative) const {
        // Purely textual, so the file need not exist: "images/../a.png" gives a.png directly under
        // the root.
        return std::filesystem::absolute(root_ / relative).lexically_normal().string();
    }

    void write(const std::string& relative, const std::string& content) const {
        const auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // A picture whose pixel (x, y) encodes its position, so regions can be checked.
    void writePicture(const std::string& relative, int width, int height) const {
        const auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* px =
                    image.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                // Red is x and green is y, each modulo 256, so pixel (130, 5) holds 130, 5, 0, 255
                // and positions are unique only up to 256 pixels a side.
                px[0] = static_cast<std::uint8_t>(x);
                px[1] = static_cast<std::uint8_t>(y);
                px[2] = 0;
                px[3] = 255;
            }
        }
        writePng(image, p.string());
    }
    // Copies the checked-in fixture tree and makes the pictures it names.
    void installFixtures() const {
        std::filesystem::copy(MW_RESOURCE_FIXTURES, root_,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Written after the copy, so these replace any fixture of the same name.
        writePicture("images/walls.png", 132, 132);
        writePicture("data/maps/tilesets/floor.png", 128, 128);
    }

  private:
    std::filesystem::path root_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

class LogCapture {
  public:
    LogCapture() {
        // The sink holds `this`, so the object must stay where it is; lines go only here, not on
        // to the old sink.
        old_ = setLogSink([this](LogLevel, std::string_view tag, std::string_view message) {
            lines.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~LogCapture() { setLogSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `needle`.
    int count(const std::string& needle) const {
        // A line counts once however often it matches, and the needle may span the tag, as in
        // "tag: message".
        int n = 0;
        for (const auto& line : lines) n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;

  private:
    LogSink old_;
};

}  // namespace eng::test

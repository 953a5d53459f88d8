#pragma once

// Points the resource root at a fresh folder, so names inside fuzzed files never reach the
// machine's files. It holds one small picture, "t.png", beside the fuzzed map and atlas, so
// that tileset geometry and atlas frames are reached too.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

inline std::string fuzzRoot() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw_fuzz_XXXXXX").string();
        std::string dir = ::mkdtemp(pattern.data());
        eng::FileUtils::getInstance().setResourceRoot(dir);
        eng::Image picture;
        picture.width = picture.height = 4;
        picture.rgba.assign(4 * 4 * 4, 255);
        for (const char* folder : {"/data", "/images", "/particle"}) {
            std::filesystem::create_directories(dir + folder);
            eng::writePng(picture, dir + folder + "/t.png");
        }
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return dir;
    }();
    return root;
}

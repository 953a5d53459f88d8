#pragma once

// Points the resource root at an empty folder, so names inside fuzzed files resolve to
// nothing instead of reading the machine's files.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

inline std::string fuzzRoot() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw_fuzz_XXXXXX").string();
        std::string dir = ::mkdtemp(pattern.data());
        eng::FileUtils::getInstance().setResourceRoot(dir);
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return dir;
    }();
    return root;
}

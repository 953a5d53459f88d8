#include "engine/platform/sdl/Screenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng::sdl {

std::string screenshotPath(const std::string& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

bool saveScreenshot(const Image& image, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            ENG_LOG_WARN("screenshot", "cannot make %s: %s", folder.string().c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return writePng(image, path);
}

}  // namespace eng::sdl

/*
 * Tests the paths in the options against the disk and returns the first problem as a message,
 * --data before --screenshot; an empty option skips its tests.
 */
#include "engine/platform/sdl/RunChecks.h"

#include <filesystem>
#include <system_error>

#include "engine/base/PrintableText.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {
std::string quoted(const fs::path& path) {
    return "'" + printableText(path.string()) + "'";
}
}  // namespace

std::string checkRunPaths(const Options& options) {
    // With an error_code these calls return false instead of throwing, so a folder that cannot be
    // examined also ends in a message.
    std::error_code ec;
    if (!options.dataDir.empty()) {
        const fs::path data(options.dataDir);
        if (!fs::exists(data, ec))
            return "--data: the folder " + quoted(data) + " does not exist";
        if (!fs::is_directory(data, ec))
            return "--data: " + quoted(data) + " is not a folder";
        if (!options.requiredContent.empty() &&
            !fs::is_regular_file(data / options.requiredContent, ec))
            return "--data: the folder " + quoted(data) + " holds no game (no " +
                   printableText(options.requiredContent) + " in it)";
    }
    if (!options.screenshotFile.empty()) {
        const fs::path file(options.screenshotFile);
        // A bare name such as shot.png has an empty parent, meaning the working directory, and
        // passes without a check.
        const fs::path folder = file.parent_path();
        // The folder is not made on the way: a mistyped path should be said, not created.
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "--screenshot: the folder " + quoted(folder) + " does not exist";
    }
    return {};
}

}  // namespace eng::sdl

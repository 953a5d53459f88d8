/*
 * Finds the user's pictures folder and copies a picture into it under a fresh name. The search
 * goes from the environment variable to the user-dirs.dirs file and then to a plain default under
 * the home folder; a step that yields nothing usable passes on to the next. Failures come back as
 * an empty string.
 */
#include "host/desktop/PicturesFolder.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace host {

namespace {

// "$HOME/Pictures" or "/abs/path" as user-dirs.dirs writes them; anything else is not used.
std::string expandHome(std::string value, const std::string& home) {
    // With home "/home/me", "$HOME/Pictures" becomes "/home/me/Pictures"; 5 is the length of
    // "$HOME". A relative path gives an empty result.
    if (value.rfind("$HOME", 0) == 0)
        return home.empty() ? std::string() : home + value.substr(5);
    return !value.empty() && value.front() == '/' ? value : std::string();
}

std::string fromUserDirsFile(const std::string& path, const std::string& home) {
    std::ifstream in(path);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0)
            continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The first line with the key decides: if its value is unusable, later lines are not
        // tried.
        return expandHome(value, home);
    }
    return {};
}

}  // namespace

std::string picturesFolder(const EnvLookup& getenv) {
    const char* homeVar = getenv("HOME");
    const std::string home = homeVar ? homeVar : "";
    if (const char* direct = getenv("XDG_PICTURES_DIR")) {
        const std::string folder = expandHome(direct, home);
        if (!folder.empty())
            return folder;
    }
    const char* config = getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset. With no home either, the file is not
    // looked for.
    const std::string configDir =
        config && *config ? std::string(config) : (home.empty() ? "" : home + "/.config");
    if (!configDir.empty()) {
        const std::string folder = fromUserDirsFile(configDir + "/user-dirs.dirs", home);
        if (!folder.empty())
            return folder;
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string savePictureCopy(const std::string& source, const std::string& folder,
                            const std::string& stamp) {
    namespace fs = std::filesystem;
    if (source.empty() || folder.empty())
        return {};
    std::error_code ec;
    // The error is not checked here, because a folder that could not be made lets the copy below
    // fail.
    fs::create_directories(folder, ec);
    const std::string base = folder + "/midnight-ward-" + stamp;
    std::string target = base + ".png";
    // Pictures with the same stamp are numbered: the second ends in "-2.png", and the last name
    // tried ends in "-99.png". If that is taken too, the check below gives up.
    for (int n = 2; fs::exists(target, ec) && n < 100; ++n)
        target = base + "-" + std::to_string(n) + ".png";
    if (fs::exists(target, ec))
        return {};
    // With no copy option set, an existing target is an error, so an older picture is not
    // overwritten.
    if (!fs::copy_file(source, target, fs::copy_options::none, ec))
        return {};
    return target;
}

}  // namespace host

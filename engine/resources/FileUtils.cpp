#include "engine/resources/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(std::string root) {
    root_ = std::move(root);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return {};
    std::error_code ec;
    const fs::path name(filename);
    if (name.is_absolute())
        return fs::is_regular_file(name, ec) ? filename : std::string();
    for (const auto& dir : searchPaths_) {
        const fs::path candidate = fs::path(root_) / dir / name;
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    const fs::path candidate = fs::path(root_) / name;
    if (fs::is_regular_file(candidate, ec))
        return candidate.string();
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(
    const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

}  // namespace eng

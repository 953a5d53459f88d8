#pragma once

// Resource lookup: one resource root, ordered search paths under it, and the reads every
// loader goes through (so that content could come from an archive later).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
  public:
    static FileUtils& getInstance();

    void setResourceRoot(std::string root);
    const std::string& getResourceRoot() const { return root_; }
    // Folders under the root, tried in order; the root itself is tried last.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or empty. Absolute names are returned as they are
    // if they exist.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;

  private:
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
};

}  // namespace eng

#pragma once

// Resource lookup: one resource root, ordered search paths under it, and the reads every
// loader goes through (so that content could come from an archive later).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ByteBuffer.h"

namespace eng {

class FileUtils {
  public:
    static FileUtils& getInstance();

    void setResourceRoot(std::string root);
    const std::string& getResourceRoot() const { return root_; }
    // Folders under the root, tried in order; the root itself is tried last.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Changes whenever the root or the search paths do, so that resolved paths kept elsewhere
    // know when to be looked up again.
    std::uint64_t getLookupGeneration() const { return lookupGeneration_; }

    // The absolute, normalised path of an existing file, or empty. Absolute names are
    // accepted as they are; a name whose file lies outside the root once links are followed
    // is refused (empty, logged).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    std::optional<ByteBuffer> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;

    // Resolves a file name written inside a content file (an atlas's texture, a tileset's
    // picture, a font page) against the folder of `containingFile` (a full path). Names that
    // are absolute or climb out of the resource root are refused with a log line: content
    // must not reach files outside the game's own, by the text of the path or through a link
    // inside the root. When the file is not beside its container,
    // the search paths are tried with the same name. Empty when refused or not found.
    // `refused` (when given) tells a refusal apart from a missing file.
    std::string resolveContentPath(const std::string& containingFile, const std::string& name,
                                   bool* refused = nullptr) const;
    // True when `path` lies lexically inside the resource root.
    bool isInsideResourceRoot(const std::string& path) const;

    // A folder where saves may be written, with a trailing separator; created on demand.
    // SDL_GetPrefPath(org, app), which honours XDG_DATA_HOME; empty when none can be made.
    static std::string getWritablePath(const std::string& org, const std::string& app);

  private:
    // The root after every link, taken again when the root or the search paths change.
    const std::filesystem::path& realRoot() const;
    // The root made absolute and normal, kept the same way: every content path is compared
    // with it.
    const std::filesystem::path& normalRoot() const;
    // The text of a path can stay inside the root while a link on the way leads out of it:
    // the real paths, after every link, decide.
    bool isReallyUnderRoot(const std::filesystem::path& path) const;

    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::uint64_t lookupGeneration_ = 0;
    mutable std::filesystem::path realRoot_;
    mutable std::uint64_t realRootGeneration_ = 0;
    mutable std::filesystem::path normalRoot_;
    mutable std::uint64_t normalRootGeneration_ = 0;
    // Real paths of the folders files were found in, by the path they were reached through.
    mutable std::unordered_map<std::string, std::filesystem::path> realFolders_;
};

// The whole file at `path` as it is (no search paths); empty when it cannot be read. Safe from
// any thread.
std::optional<ByteBuffer> readWholeFile(const std::string& path);

}  // namespace eng

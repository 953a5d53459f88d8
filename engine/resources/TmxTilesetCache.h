#pragma once

// External tilesets kept between map loads: every stage names the same .tsx, and a player's
// retry or next stage would read it again. An entry is used only while the file is the one
// read (same file, size, modification and change time) and the pictures it named are still
// there, so an edit shows on the next load. Not for use outside the loader.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/resources/TmxMap.h"

namespace eng::tmxdetail {

// What the file system says of a file's contents without reading them.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};
// How long after its last change a file may still change unseen: 3 s by default, beyond the
// coarsest file system clock. Tests that write files and load them at once set 0.
void setTilesetSettleNanoseconds(std::int64_t ns);
std::int64_t tilesetSettleNanoseconds();

// None when the path names no regular file.
std::optional<FileStamp> stampOf(const std::string& path);

// The tileset read from `path` (firstGid aside) into `out`, when its entry still holds; an
// entry that no longer does is dropped.
bool findCachedTileset(const std::string& path, const FileStamp& stamp, TmxTileset& out);
// findCachedTileset for a path not yet resolved: an entry kept under exactly `path` answers
// with `path` stamped afresh, counted only when it does. No entry, or one that no longer holds,
// is left to the lookup after resolving.
bool findTilesetKeptAt(const std::string& path, TmxTileset& out);
// Keeps a tileset just read from `path` (replacing an older entry), unless its file changed
// within the settle time: it could change again within one tick of the file system's clock,
// leaving the same stamp, so it is read but not kept.
void cacheTileset(const std::string& path, const FileStamp& stamp, const TmxTileset& tileset);

}  // namespace eng::tmxdetail

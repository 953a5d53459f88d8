/*
 * Keeps tilesets already read in one process-wide store, keyed by path and guarded by a mutex. An
 * entry is given out only while the file's stamp, the resource root, the search paths and the
 * presence of its pictures still agree with what was stored. One lookup takes the caller's stamp
 * and drops a stale entry; the other takes the stamp itself and leaves the entry alone. Storing is
 * declined for files changed too recently for their stamp to be relied on.
 */
#include "engine/resources/TmxTilesetCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxLoader.h"

namespace eng::tmxdetail {

namespace {
// Well beyond the coarsest clock tick of a file system's times (FAT's two seconds).
std::atomic<std::int64_t> settleNs{3'000'000'000};

// The seconds are widened before the multiplication; 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Entry {
    FileStamp stamp;
    // Where the pictures were looked up: another root or search list could resolve them
    // elsewhere.
    std::string root;
    std::vector<std::string> searchPaths;
    TmxTileset tileset;
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::size_t hits = 0;
    std::size_t lookups = 0;
};

// Built on the first call; the language makes that initialization happen once even when threads
// race to it.
Cache& cache() {
    static Cache instance;
    return instance;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The pictures were found when the tileset was read; one removed since would now fail the
// read (or be found elsewhere), so the entry no longer holds.
bool picturesStillThere(const TmxTileset& tileset) {
    if (!tileset.image.empty() && !isRegularFile(tileset.image))
        return false;
    // Image collections have a picture per tile, so this costs a stat for each one, made while the
    // callers hold the lock.
    for (const TmxTile& tile : tileset.tiles)
        if (!tile.image.empty() && !isRegularFile(tile.image))
            return false;
    return true;
}
}  // namespace

void setTilesetSettleNanoseconds(std::int64_t ns) {
    settleNs = ns;
}
std::int64_t tilesetSettleNanoseconds() {
    return settleNs;
}

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.modifiedNs = nanoseconds(status.st_mtim);
    // The change time also moves when a tool sets the modification time back, so such an edit
    // still alters the stamp.
    stamp.changedNs = nanoseconds(status.st_ctim);
    return stamp;
}

bool findCachedTileset(const std::string& path, const FileStamp& stamp, TmxTileset& out) {
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    ++c.lookups;
    const auto it = c.entries.find(path);
    if (it == c.entries.end())
        return false;
    const FileUtils& files = FileUtils::getInstance();
    const Entry& entry = it->second;
    if (!(entry.stamp == stamp) || entry.root != files.getResourceRoot() ||
        entry.searchPaths != files.getSearchPaths() || !picturesStillThere(entry.tileset)) {
        // Erased at once, so that a fresh read can take its place.
        c.entries.erase(it);
        return false;
    }
    // Copied under the lock, since another thread could erase the entry as soon as it is released.
    // The tiles themselves are shared, not copied.
    out = entry.tileset;
    ++c.hits;
    return true;
}

bool findTilesetKeptAt(const std::string& path, TmxTileset& out) {
    Cache& c = cache();
    {
        // A path not kept is answered here without touching the file system.
        const std::lock_guard<std::mutex> lock(c.mutex);
        if (c.entries.find(path) == c.entries.end())
            return false;
    }
    // The stat runs unlocked so that other threads need not wait for it. The entry may be erased
    // or replaced meanwhile, hence the second search below.
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return false;
    const std::lock_guard<std::mutex> lock(c.mutex);
    const auto it = c.entries.find(path);
    if (it == c.entries.end())
        return false;
    const FileUtils& files = FileUtils::getInstance();
    const Entry& entry = it->second;
    if (!(entry.stamp == *stamp) || entry.root != files.getResourceRoot() ||
        entry.searchPaths != files.getSearchPaths() || !picturesStillThere(entry.tileset))
        return false;
    // Only a hit is counted; a miss leaves both counters as they were.
    ++c.lookups;
    ++c.hits;
    out = entry.tileset;
    return true;
}

void cacheTileset(const std::string& path, const FileStamp& stamp, const TmxTileset& tileset) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A file written twice within one tick of its timestamps could keep the same stamp with new
    // contents. With the initial 3 s limit, a file changed 1 s ago is not kept and one changed 5 s
    // ago is. A stamp in the future gives a negative age and is not kept either.
    if (nanoseconds(now) - std::max(stamp.modifiedNs, stamp.changedNs) < settleNs)
        return;
    Cache& c = cache();
    const FileUtils& files = FileUtils::getInstance();
    const std::lock_guard<std::mutex> lock(c.mutex);
    // Replaces any older entry for the path, together with the root and search paths in force now.
    c.entries.insert_or_assign(
        path, Entry{stamp, files.getResourceRoot(), files.getSearchPaths(), tileset});
}

}  // namespace eng::tmxdetail

namespace eng {

TmxTilesetCacheStats tmxTilesetCacheStats() {
    tmxdetail::Cache& c = tmxdetail::cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    return {c.entries.size(), c.hits, c.lookups};
}

// The hit and lookup counts carry on. Tilesets already handed out keep their tiles, which they own
// jointly with the cache.
void clearTmxTilesetCache() {
    tmxdetail::Cache& c = tmxdetail::cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.entries.clear();
}

}  // namespace eng

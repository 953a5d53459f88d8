#include "engine/resources/FileUtils.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// An absolute path with no empty, "." or ".." element: lexically normal already. Paths the
// loaders build are nearly always so, and normalising them was much of finding a file.
bool isPlainAbsolute(const std::string& p) {
    if (p.empty() || p.front() != '/')
        return false;
    for (std::size_t start = 1; start < p.size();) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::size_t length = end - start;
        if (length == 0 && end != p.size())
            return false;  // "//"
        if ((length == 1 && p[start] == '.') ||
            (length == 2 && p[start] == '.' && p[start + 1] == '.'))
            return false;
        start = end + 1;
    }
    return true;
}

fs::path absoluteNormal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec)
        abs = p;
    if (isPlainAbsolute(abs.native()))
        return abs;
    return abs.lexically_normal();
}

bool isUnder(const fs::path& path, const fs::path& root) {
    // Two plain absolute paths: `path` is the root or lies in it exactly when the root's text
    // and a separator (or nothing more) begin it.
    const std::string& p = path.native();
    const std::string& r = root.native();
    if (isPlainAbsolute(p) && isPlainAbsolute(r) && r.back() != '/' && p.back() != '/')
        return p.compare(0, r.size(), r) == 0 && (p.size() == r.size() || p[r.size()] == '/');
    auto rel = path.lexically_relative(root);
    if (rel.empty())
        return false;
    auto first = *rel.begin();
    return first != ".." && !rel.is_absolute();
}

}  // namespace

bool FileUtils::isReallyUnderRoot(const fs::path& path) const {
    const fs::path& root = realRoot();
    if (root.empty())
        return false;
    std::error_code ec;
    fs::path realPath;
    // A file that is no link lies where its folder really is; following the links of every
    // folder on the way costs a system call each, so each folder's real path is kept.
    if (!path.has_parent_path() || fs::symlink_status(path, ec).type() == fs::file_type::symlink) {
        realPath = fs::canonical(path, ec);
    } else {
        const fs::path parent = path.parent_path();
        auto known = realFolders_.find(parent.native());
        if (known == realFolders_.end()) {
            fs::path realParent = fs::canonical(parent, ec);
            if (ec)
                return false;
            known = realFolders_.emplace(parent.native(), std::move(realParent)).first;
        }
        realPath = known->second / path.filename();
    }
    return !ec && isUnder(realPath, root);
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(std::string root) {
    root_ = std::move(root);
    ++lookupGeneration_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    ++lookupGeneration_;
}

const std::filesystem::path& FileUtils::realRoot() const {
    // Following every link of the root costs a system call per folder on the way, and each
    // file a map names asks for it.
    if (realRootGeneration_ != lookupGeneration_ || realRoot_.empty()) {
        realFolders_.clear();
        std::error_code ec;
        realRoot_ = fs::canonical(root_, ec);
        if (ec)
            realRoot_.clear();
        realRootGeneration_ = lookupGeneration_;
    }
    return realRoot_;
}

const std::filesystem::path& FileUtils::normalRoot() const {
    if (normalRootGeneration_ != lookupGeneration_ || normalRoot_.empty()) {
        normalRoot_ = absoluteNormal(root_);
        normalRootGeneration_ = lookupGeneration_;
    }
    return normalRoot_;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return {};
    std::error_code ec;
    const fs::path name(filename);
    if (name.is_absolute())
        return fs::is_regular_file(name, ec) ? absoluteNormal(name).string() : std::string();
    // Each search path in turn, then the root itself; a path is made only when its turn comes.
    const fs::path root(root_);
    for (std::size_t i = 0; i <= searchPaths_.size(); ++i) {
        const fs::path candidate =
            i < searchPaths_.size() ? root / searchPaths_[i] / name : root / name;
        if (!fs::is_regular_file(candidate, ec))
            continue;
        if (!isReallyUnderRoot(candidate)) {
            ENG_LOG_WARN("files", "refused \"%s\": %s leads out of the resource root",
                         filename.c_str(), candidate.string().c_str());
            return {};
        }
        return absoluteNormal(candidate).string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::optional<ByteBuffer> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    // Not a plain file (a pipe, a folder): read what it gives.
    if (size < 0) {
        in.close();
        in.open(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return ByteBuffer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Left unfilled: the read writes it, and a file that shrank meanwhile keeps what it had.
    ByteBuffer bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!bytes.empty()) {
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (in.bad())
            return std::nullopt;
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
}

std::optional<ByteBuffer> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty())
        return std::nullopt;
    return readWholeFile(path);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::isInsideResourceRoot(const std::string& path) const {
    return isUnder(absoluteNormal(path), normalRoot());
}

std::string FileUtils::resolveContentPath(const std::string& containingFile,
                                          const std::string& name, bool* refused) const {
    if (refused)
        *refused = false;
    if (name.empty())
        return {};
    const fs::path rel(name);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        ENG_LOG_WARN("files", "refused content path \"%s\" in %s: absolute paths are not allowed",
                     name.c_str(), containingFile.c_str());
        if (refused)
            *refused = true;
        return {};
    }
    const fs::path beside = absoluteNormal(fs::path(containingFile).parent_path() / rel);
    std::error_code ec;
    const bool exists = fs::is_regular_file(beside, ec);
    // Spelling alone cannot tell: a file named by its real path under a root reached
    // through a link (or the other way round) is inside all the same.
    if (!isUnder(beside, normalRoot()) && !(exists && isReallyUnderRoot(beside))) {
        ENG_LOG_WARN("files", "refused content path \"%s\" in %s: it leaves the resource root",
                     name.c_str(), containingFile.c_str());
        if (refused)
            *refused = true;
        return {};
    }
    if (exists) {
        if (isReallyUnderRoot(beside))
            return beside.string();
        ENG_LOG_WARN("files",
                     "refused content path \"%s\" in %s: a link leads out of the "
                     "resource root",
                     name.c_str(), containingFile.c_str());
        if (refused)
            *refused = true;
        return {};
    }
    // Only names that stay within their own folder may fall back to the search paths.
    if (isUnder(absoluteNormal(fs::path(root_) / rel), normalRoot()))
        return fullPathForFilename(name);
    return {};
}

std::string FileUtils::getWritablePath(const std::string& org, const std::string& app) {
    char* pref = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!pref) {
        ENG_LOG_WARN("files", "no writable folder for %s/%s: %s", org.c_str(), app.c_str(),
                     SDL_GetError());
        return {};
    }
    std::string path(pref);
    SDL_free(pref);
    return path;
}

}  // namespace eng

#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng {

namespace {
bool fail(std::string* error, const std::string& step) {
    if (error)
        *error = step + ": " + std::strerror(errno);
    return false;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(error, "cannot create " + temp);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail(error, "cannot write " + temp);
        }
        written += static_cast<std::size_t>(n);
    }
    // A file the player made read-only (or private) keeps that mode when it is replaced.
    struct stat old;
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, "cannot set the mode of " + temp);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, "cannot sync " + temp);
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return fail(error, "cannot close " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, "cannot replace " + path);
    }
    // The rename is durable only once the folder entry is on disk.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return fail(error, "cannot open the folder of " + path);
    const bool synced = ::fsync(dir) == 0;
    const int saved = errno;
    ::close(dir);
    errno = saved;
    if (!synced)
        return fail(error, "cannot sync the folder of " + path);
#ifdef __EMSCRIPTEN__
    // A browser's files live in memory; the page copies them to its lasting storage
    // (IndexedDB) at once, so a reload or a closed tab keeps what was written.
    EM_ASM({
        if (Module["mwPersistFiles"])
            Module["mwPersistFiles"]();
    });
#endif
    return true;
}

}  // namespace eng

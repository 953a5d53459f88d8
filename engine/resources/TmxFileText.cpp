#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/resources/TmxReadDetail.h"

namespace eng::tmxdetail {

namespace {
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// A size beyond this from the file's status is read in pieces instead of at once.
constexpr std::uintmax_t kLargestHint = 64u << 20;
constexpr std::size_t kPiece = 4096;
}  // namespace

// One open, one status and the reads: a stream took twice the system calls for a small file,
// and a map's load pays them for the map and its tileset.
std::optional<FileText> readFileText(const std::string& path, std::uintmax_t maxBytes,
                                     bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    const FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    const auto sizeHint = S_ISREG(status.st_mode) && status.st_size > 0
                              ? static_cast<std::uintmax_t>(status.st_size)
                              : 0;
    if (sizeHint > maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    // Room for one byte more than the size given, so that the end is seen in the same read
    // unless the file grew; a pipe has no size and is read in pieces.
    std::size_t capacity = (sizeHint <= kLargestHint ? sizeHint : 0) + kPiece;
    FileText text;
    text.bytes.reset(new char[capacity + 1]);
    for (;;) {
        if (text.size == capacity) {
            capacity *= 2;
            std::unique_ptr<char[]> grown(new char[capacity + 1]);
            std::memcpy(grown.get(), text.bytes.get(), text.size);
            text.bytes = std::move(grown);
        }
        const ssize_t n = ::read(fd, text.bytes.get() + text.size, capacity - text.size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        const bool shortRead = static_cast<std::size_t>(n) < capacity - text.size;
        text.size += static_cast<std::size_t>(n);
        if (text.size > maxBytes) {
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
        // A plain file reads short only at its end: asking once more would only be told so.
        if (shortRead && S_ISREG(status.st_mode) && text.size == sizeHint)
            break;
    }
    text.bytes[text.size] = '\0';
    return text;
}

}  // namespace eng::tmxdetail

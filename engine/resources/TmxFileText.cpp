#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/resources/TmxReadDetail.h"

namespace eng::tmxdetail {

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A size beyond this from the end offset is no plain file's (a folder reports anything).
constexpr long kLargestHint = 64L << 20;
}  // namespace

std::optional<FileText> readFileText(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::FILE* in = file.get();
    // Read in one go by the size the end offset gives, then to the end in pieces: a pipe has
    // no size, and a file may change meanwhile. The buffer is not cleared first: it is
    // written over at once.
    long hint = 0;
    if (std::fseek(in, 0, SEEK_END) == 0)
        hint = std::ftell(in);
    if (hint < 0 || hint > kLargestHint || std::fseek(in, 0, SEEK_SET) != 0) {
        hint = 0;
        std::clearerr(in);
    }
    FileText text;
    text.bytes.reset(new char[static_cast<std::size_t>(hint) + 1]);
    text.size = hint == 0 ? 0 : std::fread(text.bytes.get(), 1, static_cast<std::size_t>(hint), in);
    if (text.size == static_cast<std::size_t>(hint)) {
        std::string rest;
        char piece[4096];
        while (const std::size_t n = std::fread(piece, 1, sizeof piece, in)) rest.append(piece, n);
        if (!rest.empty()) {
            std::unique_ptr<char[]> whole(new char[text.size + rest.size() + 1]);
            std::memcpy(whole.get(), text.bytes.get(), text.size);
            std::memcpy(whole.get() + text.size, rest.data(), rest.size());
            text.bytes = std::move(whole);
            text.size += rest.size();
        }
    }
    if (std::ferror(in))
        return std::nullopt;
    return text;
}

}  // namespace eng::tmxdetail

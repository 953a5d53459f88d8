/*
 * Unpacks zlib, gzip or zstd data held in memory, with a cap on the size of the result. The entry
 * point refuses empty input and hands the rest to one of two streaming loops. Both decode into a
 * fixed-size buffer and test the cap before appending, so the output cannot grow past it whatever
 * the data claims. A failure gives an empty optional and, if the caller passed a string, a reason;
 * each exit also frees the decoder.
 */
#include "engine/resources/Decompress.h"

#include <zlib.h>
#include <zstd.h>

namespace eng {

namespace {
void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::optional<std::vector<std::uint8_t>> inflateBounded(bool gzip, const std::uint8_t* data,
                                                        std::size_t size, std::size_t maxOutput,
                                                        std::string* error) {
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream zs{};
    // 15 window bits; +16 demands a gzip wrapper, plain 15 a zlib one.
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) {
        setError(error, "cannot initialise zlib");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[16384];
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    // Only the end marker finishes the loop normally, so data that merely runs out is not taken
    // for a complete stream.
    while (rc != Z_STREAM_END) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR, zlib's answer when it can make no progress, is caught here as well, so the
        // loop cannot spin.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            setError(error, std::string(gzip ? "corrupt gzip data" : "corrupt zlib data") +
                                (zs.msg ? std::string(": ") + zs.msg : std::string()));
            return std::nullopt;
        }
        const std::size_t produced = sizeof buffer - zs.avail_out;
        // With a cap of 20000, a first full buffer of 16384 fits, and a second would make 32768
        // and is refused before it is copied.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&zs);
            setError(error, "decompressed data too large");
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + produced);
        // Input exhausted without the end marker and no progress: truncated.
        if (rc == Z_OK && zs.avail_in == 0 && produced == 0) {
            inflateEnd(&zs);
            setError(error, std::string(gzip ? "truncated gzip data" : "truncated zlib data"));
            return std::nullopt;
        }
    }
    inflateEnd(&zs);
    return out;
}

std::optional<std::vector<std::uint8_t>> zstdBounded(const std::uint8_t* data, std::size_t size,
                                                     std::size_t maxOutput, std::string* error) {
    ZSTD_DStream* stream = ZSTD_createDStream();
    if (!stream) {
        setError(error, "cannot initialise zstd");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in{data, size, 0};
    // Holds the decoder's last answer, which is 0 once a frame is fully decoded and flushed.
    // Starting at 1 means unfinished.
    std::size_t last = 1;
    // Runs until the input is used up, not until a frame ends, so frames that follow one another
    // are joined in the output.
    while (in.pos < in.size) {
        ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
        last = ZSTD_decompressStream(stream, &o, &in);
        if (ZSTD_isError(last)) {
            setError(error, std::string("corrupt zstd data: ") + ZSTD_getErrorName(last));
            ZSTD_freeDStream(stream);
            return std::nullopt;
        }
        if (out.size() + o.pos > maxOutput) {
            setError(error, "decompressed data too large");
            ZSTD_freeDStream(stream);
            return std::nullopt;
        }
        out.insert(out.end(), buffer.data(), buffer.data() + o.pos);
    }
    // Flush what the decoder still holds once all input is consumed.
    while (last != 0) {
        ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
        last = ZSTD_decompressStream(stream, &o, &in);
        // No input is left at this point, so a round without output means the frame's end is
        // absent. Stopping here also guarantees that the loop ends.
        if (ZSTD_isError(last) || o.pos == 0) {
            setError(error, "truncated zstd data");
            ZSTD_freeDStream(stream);
            return std::nullopt;
        }
        if (out.size() + o.pos > maxOutput) {
            setError(error, "decompressed data too large");
            ZSTD_freeDStream(stream);
            return std::nullopt;
        }
        out.insert(out.end(), buffer.data(), buffer.data() + o.pos);
    }
    ZSTD_freeDStream(stream);
    return out;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> decompress(Compression kind, const std::uint8_t* data,
                                                    std::size_t size, std::size_t maxOutput,
                                                    std::string* error) {
    // The zstd loop relies on this: with no input it would go straight to flushing and call the
    // data truncated.
    if (!data || size == 0) {
        setError(error, "no compressed data");
        return std::nullopt;
    }
    switch (kind) {
        case Compression::Zlib:
            return inflateBounded(false, data, size, maxOutput, error);
        case Compression::Gzip:
            return inflateBounded(true, data, size, maxOutput, error);
        case Compression::Zstd:
            return zstdBounded(data, size, maxOutput, error);
    }
    return std::nullopt;
}

}  // namespace eng

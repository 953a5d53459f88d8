/*
 * Turns an MP3 on disk into mono float samples through libmpg123 and shares the results between
 * tests. shippedSound builds a path with contentPath, passes it to decodeMp3 and keeps whatever
 * comes back in a function-local map, failed decodes included. Nothing here throws for a bad file:
 * the failure is text in the error field, so callers look at that before using the samples.
 */
#include "DecodedSound.h"

#include <mpg123.h>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace content_test {

std::string contentPath(const std::string& relative) {
    return std::string(MW_CONTENT_ROOT) + "/" + relative;
}

const DecodedSound& shippedSound(const std::string& file) {
    static std::map<std::string, DecodedSound> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        // Later inserts do not move the nodes of a std::map, so references returned for earlier
        // files stay valid.
        it = cache.emplace(file, decodeMp3(contentPath("sounds/" + file))).first;
    }
    return it->second;
}

DecodedSound decodeMp3(const std::string& path) {
    DecodedSound out;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        out.error = "mpg123_new failed";
        return out;
    }
    mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clearing the accepted formats first leaves only the signed 16-bit ones added below, which is
    // why the read loop can view its byte buffer as int16 values.
    mpg123_format_none(mh);
    for (long rate : {22050L, 44100L, 48000L, 32000L, 24000L, 16000L, 11025L}) {
        mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        out.error = std::string("cannot open: ") + mpg123_strerror(mh);
        mpg123_delete(mh);
        return out;
    }
    int encoding = 0;
    mpg123_getformat(mh, &out.rate, &out.channels, &encoding);
    std::vector<unsigned char> buf(16384);
    for (;;) {
        size_t done = 0;
        err = mpg123_read(mh, buf.data(), buf.size(), &done);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buf.data());
        const size_t count = done / 2;
        // One interleaved frame per pass: stereo 16384 and -16384 become 0.5 and -0.5 and average
        // to 0. Clipping is counted per channel, before the average can hide it.
        for (size_t i = 0; i + static_cast<size_t>(out.channels) <= count;
             i += static_cast<size_t>(out.channels)) {
            double sum = 0.0;
            for (int c = 0; c < out.channels; ++c) {
                const int v = pcm[i + static_cast<size_t>(c)];
                if (v >= 32767 || v <= -32768) {
                    ++out.clippedSamples;
                }
                sum += v / 32768.0;
            }
            out.samples.push_back(static_cast<float>(sum / out.channels));
        }
        // The status is examined only after the buffer has been consumed, so samples delivered
        // together with MPG123_DONE are kept.
        if (err == MPG123_DONE) {
            break;
        }
        if (err == MPG123_NEW_FORMAT) {
            continue;
        }
        if (err != MPG123_OK) {
            out.error = std::string("decode error: ") + mpg123_strerror(mh);
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return out;
}

}  // namespace content_test

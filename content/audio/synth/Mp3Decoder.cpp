/*
 * Reads one MP3 through mpg123 in blocks, averages the channels and collects floats at the file's
 * own rate. Failures are returned in `error` rather than thrown, and each exit after the handle is
 * created deletes it.
 */
#include "Mp3Decoder.h"

#include <mpg123.h>

#include <cstdint>

namespace synth {

DecodedMp3 decodeMp3File(const std::string& path) {
    DecodedMp3 out;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        out.error = "cannot start the decoder";
        return out;
    }
    mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // 16-bit output at the file's own rate, as the game's mixer reads it.
    mpg123_format_none(mh);
    // Only 16-bit output is enabled, which the cast of the read buffer below relies on.
    for (long rate : {22050L, 44100L, 48000L, 32000L, 24000L, 16000L, 11025L}) {
        mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        out.error = std::string("cannot open: ") + mpg123_strerror(mh);
        mpg123_delete(mh);
        return out;
    }
    int channels = 1;
    int encoding = 0;
    mpg123_getformat(mh, &out.rate, &channels, &encoding);
    std::vector<unsigned char> buf(16384);
    for (;;) {
        size_t done = 0;
        // The samples are consumed before the status is examined, because the final read can
        // return data together with MPG123_DONE.
        err = mpg123_read(mh, buf.data(), buf.size(), &done);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buf.data());
        const size_t count = done / sizeof(std::int16_t);
        const auto step = static_cast<size_t>(channels > 0 ? channels : 1);
        for (size_t i = 0; i + step <= count; i += step) {
            double sum = 0.0;
            for (size_t c = 0; c < step; ++c) {
                sum += pcm[i + c] / 32768.0;
            }
            // A stereo pair of 16384 and 0 becomes 0.5 and 0, stored as 0.25.
            out.samples.push_back(static_cast<float>(sum / static_cast<double>(step)));
        }
        if (err == MPG123_DONE) {
            break;
        }
        if (err == MPG123_NEW_FORMAT) {
            mpg123_getformat(mh, &out.rate, &channels, &encoding);
            continue;
        }
        if (err != MPG123_OK) {
            // Samples decoded so far stay in the result, so callers must check `error` first.
            out.error = std::string("decode error: ") + mpg123_strerror(mh);
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return out;
}

}  // namespace synth

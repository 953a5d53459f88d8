/*
 * Encodes a mono buffer to a constant-bitrate MP3 in memory and writes the gapless tag over its
 * first frame. For loops, the input is extended with its own other end on both sides, and the
 * tag's delay and padding grow by the same amount so that decoders drop the extension. The tag is
 * edited only after its checksum has been reproduced, and is signed again afterwards. Failures
 * throw.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "Dsp.h"

namespace synth {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

std::vector<short> toPcm(const Buffer& x) {
    std::vector<short> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // Clamping comes first because a value past full scale would not fit a short: 1.5 becomes
        // 32767, and -1.0 becomes -32767.
        pcm[i] = static_cast<short>(std::lround(std::clamp(x[i], -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

// Finds the LAME extension inside the Info/Xing frame; returns its offset or 0.
size_t findLameExtension(const std::vector<std::uint8_t>& frame) {
    for (size_t i = 0; i + 8 < frame.size(); ++i) {
        if (std::memcmp(&frame[i], "Info", 4) == 0 || std::memcmp(&frame[i], "Xing", 4) == 0) {
            const std::uint32_t flags = (std::uint32_t{frame[i + 4]} << 24) |
                                        (std::uint32_t{frame[i + 5]} << 16) |
                                        (std::uint32_t{frame[i + 6]} << 8) | frame[i + 7];
            // Optional fields follow the flags, so the position depends on which are present: with
            // all four bits set it is i + 8 + 4 + 4 + 100 + 4, or i + 120.
            size_t at = i + 8;
            at += (flags & 1u) ? 4 : 0;    // frame count
            at += (flags & 2u) ? 4 : 0;    // byte count
            at += (flags & 4u) ? 100 : 0;  // seek table
            at += (flags & 8u) ? 4 : 0;    // quality
            // The 36 bytes reach to the end of the checksum, which sits at offsets 34 and 35.
            if (at + 36 <= frame.size() && std::memcmp(&frame[at], "LAME", 4) == 0) {
                return at;
            }
            return 0;
        }
    }
    return 0;
}

// Adds `extra` samples to both the encoder delay and padding fields and re-signs the tag.
void widenGaplessFields(std::vector<std::uint8_t>& frame, int extra) {
    const size_t lame = findLameExtension(frame);
    if (lame == 0) {
        throw std::runtime_error("LAME tag not found");
    }
    const size_t crcAt = lame + 34;
    const std::uint16_t stored = static_cast<std::uint16_t>((frame[crcAt] << 8) | frame[crcAt + 1]);
    // A match shows that the checksum's place and coverage are as assumed, before any byte is
    // changed.
    if (lameTagCrc(frame.data(), crcAt) != stored) {
        throw std::runtime_error("LAME tag checksum not understood");
    }
    // Two 12-bit values share three bytes. Delay 576 and padding 1000 are stored as 24 03 E8 in
    // hex; adding 1152 to both gives 1728 and 2152, stored as 6C 08 68.
    std::uint8_t* d = &frame[lame + 21];
    int delay = (d[0] << 4) | (d[1] >> 4);
    int padding = ((d[1] & 0x0F) << 8) | d[2];
    delay += extra;
    padding += extra;
    // 4095 is the most 12 bits can hold; a larger value would spill into its neighbour.
    if (delay > 0xFFF || padding > 0xFFF) {
        throw std::runtime_error("gapless fields overflow");
    }
    d[0] = static_cast<std::uint8_t>(delay >> 4);
    d[1] = static_cast<std::uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    d[2] = static_cast<std::uint8_t>(padding & 0xFF);
    // Computed after the edit, since the checksum covers the changed bytes. It is stored high byte
    // first.
    const std::uint16_t crc = lameTagCrc(frame.data(), crcAt);
    frame[crcAt] = static_cast<std::uint8_t>(crc >> 8);
    frame[crcAt + 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

}  // namespace

// Works bit by bit from the low end; a single byte of 1 gives 0xC0C1.
std::uint16_t lameTagCrc(const std::uint8_t* data, size_t size) {
    std::uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                             : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

std::vector<std::uint8_t> encodeMp3(const Buffer& mono, const Mp3Options& options) {
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) {
        throw std::runtime_error("lame_init failed");
    }
    lame_set_in_samplerate(gf.get(), kSampleRate);
    // With equal rates in and out, the context can be added to the gapless fields without
    // conversion.
    lame_set_out_samplerate(gf.get(), kSampleRate);
    lame_set_num_channels(gf.get(), 1);
    lame_set_mode(gf.get(), MONO);
    lame_set_brate(gf.get(), options.kbps);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_quality(gf.get(), 2);
    lame_set_bWriteVbrTag(gf.get(), 1);
    // An ID3v2 tag at the front would displace the placeholder frame that is overwritten at the
    // end.
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        throw std::runtime_error("lame_init_params failed");
    }

    Buffer input;
    // One MPEG-2 granule-pair of context on each side is plenty for the transform's overlap.
    const int context = options.wrapAround ? std::min<int>(1152, static_cast<int>(mono.size())) : 0;
    input.reserve(mono.size() + 2 * static_cast<size_t>(context));
    // A 5000-sample loop becomes 1152 + 5000 + 1152 = 7304 samples. A loop shorter than 1152 is
    // used whole on each side.
    input.insert(input.end(), mono.end() - context, mono.end());
    input.insert(input.end(), mono.begin(), mono.end());
    input.insert(input.end(), mono.begin(), mono.begin() + context);

    std::vector<short> pcm = toPcm(input);
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes; the rest is room
    // for the flush, which appends to the same buffer.
    std::vector<std::uint8_t> out(pcm.size() * 5 / 4 + 7200 + 16384);
    const int written =
        lame_encode_buffer(gf.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()), out.data(),
                           static_cast<int>(out.size()));
    if (written < 0) {
        throw std::runtime_error("lame_encode_buffer failed: " + std::to_string(written));
    }
    const int flushed =
        lame_encode_flush(gf.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("lame_encode_flush failed");
    }
    out.resize(static_cast<size_t>(written + flushed));

    // The stream starts with a placeholder frame of the tag's size; replace it with the tag.
    std::vector<std::uint8_t> tag(2880);
    // Fetched after the flush, because the tag describes the completed stream.
    const size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) {
        throw std::runtime_error("no LAME tag frame");
    }
    tag.resize(tagSize);
    if (context > 0) {
        widenGaplessFields(tag, context);
    }
    std::copy(tag.begin(), tag.end(), out.begin());
    return out;
}

}  // namespace synth

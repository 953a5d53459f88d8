/*
 * Runs each input through the store decoder, the Base64 decoder and three decompressors, trapping
 * when decoded store entries change on being encoded and decoded again.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/Base64.h"
#include "engine/resources/Decompress.h"
#include "engine/store/StoreFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto values = eng::decodeStore(text)) {
        // Whatever decodes must survive a round trip unchanged.
        auto again = eng::decodeStore(eng::encodeStore(*values));
        if (!again || *again != *values)
            __builtin_trap();
    }
    // From here on the results are dropped; only the decoding itself is exercised.
    eng::decodeBase64(text);
    for (auto kind : {eng::Compression::Zlib, eng::Compression::Gzip, eng::Compression::Zstd})
        eng::decompress(kind, data, size, 1 << 20);
    return 0;
}

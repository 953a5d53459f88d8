/*
 * Loads each input from memory as a TMX map, under a path in the scratch root's data folder.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzRoot.h"
#include "engine/resources/TmxLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = fuzzRoot();
    eng::loadTmxFromMemory(std::string_view(reinterpret_cast<const char*>(data), size),
                           root + "/data/fuzz.tmx");
    return 0;
}

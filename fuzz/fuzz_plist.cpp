/*
 * Feeds each input as text to the plist reader, the particle parser and the sprite frame cache in
 * turn, giving the last two paths under the scratch root.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzRoot.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/ParticleConfig.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = fuzzRoot();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::readPlist(text);
    eng::parseParticleConfig(text, root + "/particle/fuzz.plist");
    auto& cache = eng::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithData(text, "fuzz.plist", root + "/images/fuzz.plist");
    // The cache is one shared instance across runs, so its frames are removed straight after.
    cache.removeAllSpriteFrames();
    // Frames are autoreleased; without a drain they outlive the run and read as leaks.
    eng::AutoreleasePool::current().drain();
    return 0;
}

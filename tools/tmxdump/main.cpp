// tmxdump: loads a stage map through the engine's TMX reader and prints what the game would
// see, as JSON. Exit 0 on success, 1 when the map cannot be read, 2 on bad arguments.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "MapToJson.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxLoader.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: tmxdump [--root DIR] [--scale FACTOR] MAP.tmx\n"
                 "  --root   resource root that content paths must stay inside (default: .)\n"
                 "  --scale  content scale factor dividing tile sizes and objects (default: 2)\n"
                 "MAP is a path, or a name found through the search paths under the root.\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string root = ".";
    float scale = 2.0f;
    std::string mapName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            scale = std::strtof(argv[++i], &end);
            if (*end != '\0' || !(scale > 0.0f))
                return usage();
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (mapName.empty() && !arg.empty() && arg[0] != '-') {
            mapName = arg;
        } else {
            return usage();
        }
    }
    if (mapName.empty())
        return usage();

    // Loader warnings go to stderr so that stdout stays pure JSON.
    eng::setMinimumLogLevel(eng::LogLevel::Warning);
    auto& files = eng::FileUtils::getInstance();
    files.setResourceRoot(root);
    files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    std::error_code ec;
    if (std::filesystem::is_regular_file(mapName, ec))
        mapName = std::filesystem::absolute(mapName, ec).lexically_normal().string();

    const eng::TmxLoadResult result = eng::loadTmxFile(mapName, scale);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    const std::string json = tmxdump::mapToJson(result.map).dump();
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}

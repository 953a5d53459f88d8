// stagecheck: tells a map author what is wrong with a stage map before it is played. Each
// finding names the file, the layer or group, the object and the cell. Exit 0 when no map has
// an error (warnings alone keep 0), 1 when one has, 2 on bad usage.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StageCheck.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/app/AppResources.h"

namespace {

int usage(const char* problem) {
    if (problem)
        std::fprintf(stderr, "stagecheck: %s\n", problem);
    std::fprintf(stderr,
                 "usage: stagecheck [--json] [--root DIR] [--stage N] MAP...\n"
                 "  --json    print the findings as one JSON array on stdout\n"
                 "  --root    the built resource root (default: %s)\n"
                 "  --stage   judge every MAP by the rules of stage N (default: from a name\n"
                 "            stage_NN.tmx; other maps get no stage rules)\n"
                 "MAP is a path, or a name found under the root's data folder.\n",
                 MW_DEFAULT_CONTENT_ROOT);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string root = MW_DEFAULT_CONTENT_ROOT;
    stagecheck::CheckOptions options;
    std::vector<std::string> maps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--root") {
            if (i + 1 >= argc)
                return usage("--root needs a folder");
            root = argv[++i];
        } else if (arg == "--stage") {
            if (i + 1 >= argc)
                return usage("--stage needs a number");
            char* end = nullptr;
            const long stage = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || stage < 1 || stage > 30)
                return usage("--stage takes a stage from 1 to 30");
            options.stage = static_cast<int>(stage);
        } else if (arg == "-h" || arg == "--help") {
            usage(nullptr);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else {
            maps.push_back(arg);
        }
    }
    if (maps.empty())
        return usage("no map given");
    if (!std::filesystem::is_directory(root))
        return usage(("resource root " + root + " is not a folder").c_str());
    // The loaders refuse anything outside the root, so a map there could not reach its tileset.
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root);
    for (const std::string& map : maps) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(map, ec))
            continue;
        const std::filesystem::path real = std::filesystem::weakly_canonical(map, ec);
        const auto inside = real.lexically_relative(realRoot);
        if (ec || inside.empty() || *inside.begin() == "..")
            return usage((map + " lies outside the resource root " + root +
                          ": give the root it was built into with --root")
                             .c_str());
    }

    // The loaders' own complaints go to stderr; findings go to stdout.
    eng::setMinimumLogLevel(eng::LogLevel::Warning);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(root);
    files.setSearchPaths({app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});
    // The stage's own geometry: 64-pixel tiles are 32 points, as on the phone's screen.
    eng::Director& director = eng::Director::getInstance();
    director.setContentScaleFactor(2.0f);
    director.setFrameSize({640, 960});
    director.setDesignResolutionSize(320, 480, eng::ResolutionPolicy::FixedWidth);
    for (const char* atlas : app_resources::kSharedAtlases)
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);

    std::vector<stagecheck::Finding> all;
    for (const std::string& map : maps) {
        std::error_code ec;
        const std::string file =
            std::filesystem::is_regular_file(map, ec)
                ? std::filesystem::absolute(map, ec).lexically_normal().string()
                : map;
        for (stagecheck::Finding& f : stagecheck::checkStageMap(map, file, options)) {
            if (!json)
                std::printf("%s\n", stagecheck::formatText(f).c_str());
            all.push_back(std::move(f));
        }
        // Each map builds a whole world; let it go before the next one is built.
        eng::AutoreleasePool::current().drain();
    }
    eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
    if (json) {
        const std::string text = stagecheck::formatJson(all);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (all.empty()) {
        std::printf("%zu map(s): no findings\n", maps.size());
    }
    return stagecheck::hasErrors(all) ? 1 : 0;
}

// Draws the game's pictures. One run builds one atlas, one loose file or the tileset, so the
// build can regenerate each output on its own:
//   draw_art atlas <atlas> <resource-root>     images/<atlas>.plist + .png
//   draw_art file <path> <resource-root>       <resource-root>/<path>
//   draw_art tileset <resource-root>           data/midnight_ward.tsx +
//   data/midnight_ward_tiles.png draw_art list                              every atlas frame and
//   file with its pixel size

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AtlasBuilder.h"
#include "Registry.h"
#include "Render.h"
#include "Tileset.h"

namespace {

int buildAtlasNamed(const art::Registry& reg, const std::string& name, const std::string& root) {
    std::vector<content::NamedSurface> frames;
    for (const art::FrameSpec& f : reg.frames()) {
        if (f.atlas == name) {
            frames.push_back({f.name, art::renderFrame(f)});
        }
    }
    if (frames.empty()) {
        std::fprintf(stderr, "draw_art: no frames for atlas %s\n", name.c_str());
        return 1;
    }
    const std::filesystem::path plist = std::filesystem::path(root) / "images" / (name + ".plist");
    std::filesystem::create_directories(plist.parent_path());
    content::AtlasOptions options;
    // Enemy sheets hold hundreds of tall frames; turning some saves a lot of texture.
    options.allowRotation = name == art::atlas::kMain2 || name == art::atlas::kMain3;
    const std::string stem = plist.stem().string();
    auto built = content::buildAtlas(frames, stem + ".png", options);
    if (!content::writeAtlas(built, plist.parent_path().string(), stem)) {
        std::fprintf(stderr, "draw_art: could not pack or write %s\n", name.c_str());
        return 1;
    }
    return 0;
}

int buildFile(const art::Registry& reg, const std::string& path, const std::string& root) {
    for (const art::FileSpec& f : reg.files()) {
        if (f.path == path) {
            const std::filesystem::path out = std::filesystem::path(root) / path;
            std::filesystem::create_directories(out.parent_path());
            auto s = art::renderFile(f);
            return content::writePng(s.get(), out.string()) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "draw_art: no file %s\n", path.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Cairo keeps font caches for the process; hand them back so leak checks see only ours.
    struct ReleaseCairoCaches {
        ~ReleaseCairoCaches() { cairo_debug_reset_static_data(); }
    } releaseCaches;
    art::Registry reg;
    art::addEverything(reg);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "atlas" && argc == 4) {
        return buildAtlasNamed(reg, argv[2], argv[3]);
    }
    if (mode == "file" && argc == 4) {
        return buildFile(reg, argv[2], argv[3]);
    }
    if (mode == "tileset" && argc == 3) {
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / "data";
        std::filesystem::create_directories(dir);
        return art::writeTileset(dir.string()) ? 0 : 1;
    }
    if (mode == "list") {
        for (const art::FrameSpec& f : reg.frames()) {
            std::printf("frame\t%s\t%s.plist\t%d\t%d\n", f.name.c_str(), f.atlas.c_str(),
                        static_cast<int>(f.w * art::kContentScale),
                        static_cast<int>(f.h * art::kContentScale));
        }
        for (const art::FileSpec& f : reg.files()) {
            std::printf("file\t%s\t-\t%d\t%d\n", f.path.c_str(), f.wPx, f.hPx);
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: draw_art atlas <name> <root> | file <path> <root> | tileset <root> | "
                 "list\n");
    return 2;
}

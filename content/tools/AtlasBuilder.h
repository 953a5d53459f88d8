#pragma once

// Turns named full-size frames into one atlas: trims each frame's transparent border, packs the
// trimmed pictures, composes the texture and describes every frame for the plist.

#include <string>
#include <utility>
#include <vector>

#include "AtlasPlist.h"
#include "Surface.h"

namespace content {

struct NamedSurface {
    std::string name;
    SurfacePtr surface;
};

struct AtlasOptions {
    bool allowRotation = false;
    int padding = 2;
    int maxSize = 4096;
};

struct BuiltAtlas {
    AtlasDescription description;
    SurfacePtr texture;
};

// Empty texture when the frames do not fit into maxSize x maxSize.
BuiltAtlas buildAtlas(const std::vector<NamedSurface>& frames, const std::string& textureName,
                      const AtlasOptions& options);

// Writes "<dir>/<stem>.png" and "<dir>/<stem>.plist"; false on any write failure.
bool writeAtlas(const BuiltAtlas& atlas, const std::string& dir, const std::string& stem);

}  // namespace content

namespace content {

// The untrimmed picture of one frame cut back out of its atlas texture (the inverse of the
// trimming, turning and placing above).
SurfacePtr extractFrame(cairo_surface_t* texture, const AtlasFrame& f);

}  // namespace content

#pragma once

#include "Registry.h"
#include "Surface.h"

namespace art {

// A frame at content scale: w x h points become 2w x 2h pixels.
content::SurfacePtr renderFrame(const FrameSpec& f);
content::SurfacePtr renderFile(const FileSpec& f);

}  // namespace art

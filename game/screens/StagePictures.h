#pragma once

// The pictures a stage draws from the shared atlases (player, props, enemies, cut-ins, the
// darkness mask, its help overlay), so that the loading overlay can get them ready while its gauge
// runs.

#include <memory>

namespace eng {
class RenderBackend;
class TexturePreloader;
}  // namespace eng

namespace stage_pictures {

// Decoding on worker threads, or null when the backend draws nothing live (headless runs
// decode each picture when a kept frame first needs it).
std::unique_ptr<eng::TexturePreloader> startPreloading(const eng::RenderBackend* backend);

}  // namespace stage_pictures

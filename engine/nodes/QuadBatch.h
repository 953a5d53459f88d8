#pragma once

// Collects textured quads of one node per texture and hands each group to the backend in as
// few calls as the 16-bit indices allow.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/platform/RenderBackend.h"
#include "engine/scene/RenderContext.h"

namespace eng {

class QuadBatch {
  public:
    // Corners: bottom-left, bottom-right, top-left, top-right, as RenderContext::drawQuad.
    void add(const Texture* texture, const Vertex (&corners)[4]);
    void flush(RenderContext& context, BlendMode blend);
    bool empty() const;

  private:
    // A texture's entry stays once seen (empty between frames), so a batch kept by its
    // node allocates only while its pictures are new.
    std::map<const Texture*, std::vector<Vertex>> quads_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace eng

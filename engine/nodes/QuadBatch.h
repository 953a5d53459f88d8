#pragma once

// Collects textured quads of one node per texture and hands each group to the backend in as
// few calls as the 16-bit indices allow.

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
    bool empty() const { return quads_.empty(); }

  private:
    std::map<const Texture*, std::vector<Vertex>> quads_;
};

}  // namespace eng

#pragma once

// What a node needs while it is drawn: the backend to hand triangles to and the visible design
// rectangle for culling. One context lives for one drawScene().

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/platform/RenderBackend.h"

namespace eng {

class RenderContext {
  public:
    RenderContext(RenderBackend& backend, const Rect& visibleRect)
        : backend_(backend), visibleRect_(visibleRect) {}

    RenderBackend& getBackend() { return backend_; }
    const Rect& getVisibleRect() const { return visibleRect_; }
    // False when a world-space box lies entirely outside the visible rectangle.
    bool isVisible(const Rect& worldBox) const { return worldBox.intersectsRect(visibleRect_); }
    // Two triangles over four corners given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend);

  private:
    RenderBackend& backend_;
    Rect visibleRect_;
};

}  // namespace eng

#pragma once

// What a node needs while it is drawn: the backend to hand triangles to and the visible design
// rectangle for culling. One context lives for one drawScene().
//
// Quads drawn one after another with the same texture and blend are handed to the backend
// as one call; anything else drawn (or the end of the frame) sends the waiting quads first,
// so the order on screen is the order drawn.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/RenderBackend.h"

namespace eng {

class RenderContext {
  public:
    RenderContext(RenderBackend& backend, const Rect& visibleRect);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // For drawing straight to the backend: the waiting quads go first.
    RenderBackend& getBackend();
    const Rect& getVisibleRect() const { return visibleRect_; }
    // False when a world-space box lies entirely outside the visible rectangle.
    bool isVisible(const Rect& worldBox) const { return worldBox.intersectsRect(visibleRect_); }
    // Two triangles over four corners given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend);
    // Hands the waiting quads to the backend.
    void flush();

    // On (the default): runs of quads share calls. Off: one call per quad, the yardstick
    // of the draw benchmarks.
    static void setBatching(bool on);

  private:
    RenderBackend& backend_;
    Rect visibleRect_;
    // Null while this context cannot batch (another one is drawing on this thread).
    std::vector<Vertex>* pending_ = nullptr;
    const Texture* pendingTexture_ = nullptr;
    BlendMode pendingBlend_ = BlendMode::Alpha;
};

}  // namespace eng

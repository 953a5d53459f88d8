#pragma once

// Draws into an offscreen picture with a small software rasteriser, so headless runs can be
// looked at (readPixels() then writePng()). Nearest-texel sampling, straight alpha; meant for
// screenshots and tests, not speed.

#include "engine/platform/RenderBackend.h"
#include "engine/resources/Image.h"

namespace eng {

class SoftwareRenderBackend : public RenderBackend {
  public:
    void setView(const RenderView& view) override;
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B clearColor) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const std::uint16_t* indices, int indexCount, BlendMode blend) override;
    void endFrame() override { finished_ = frame_; }
    // The last finished frame; empty before the first one.
    std::optional<Image> readPixels() override;

  private:
    void drawTriangle(const Image* texture, const Vertex& a, const Vertex& b, const Vertex& c,
                      BlendMode blend);
    Vec2 toPixels(Vec2 designPoint) const;

    RenderView view_;
    Image frame_;
    Image finished_;
};

}  // namespace eng

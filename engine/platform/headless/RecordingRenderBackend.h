#pragma once

// A render backend that draws nothing and records every call, so tests can assert on what a
// frame drew and compare whole runs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/RenderBackend.h"

namespace eng {

struct RecordedDraw {
    const Texture* texture = nullptr;
    unsigned textureId = 0;        // 0 for untextured triangles
    std::vector<Vertex> vertices;  // expanded through the indices: three per triangle
    BlendMode blend = BlendMode::Alpha;
};

class RecordingRenderBackend : public RenderBackend {
  public:
    void setView(const RenderView& view) override { view_ = view; }
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B clearColor) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const std::uint16_t* indices, int indexCount, BlendMode blend) override;
    void endFrame() override { ++framesEnded_; }

    // Draws of the current (or last finished) frame.
    const std::vector<RecordedDraw>& getDraws() const { return draws_; }
    int getFramesBegun() const { return framesBegun_; }
    int getFramesEnded() const { return framesEnded_; }
    Color4B getClearColor() const { return clearColor_; }
    // Every draw of every frame so far, folded into one number (texture ids excluded:
    // they depend on how many textures the process made before).
    std::uint64_t getRunHash() const { return runHash_; }
    // One line per draw of the current frame, for failure messages.
    std::string describeFrame() const;

  private:
    RenderView view_;
    std::vector<RecordedDraw> draws_;
    Color4B clearColor_;
    int framesBegun_ = 0;
    int framesEnded_ = 0;
    std::uint64_t runHash_ = 1469598103934665603ull;
};

}  // namespace eng

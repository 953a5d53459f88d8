#pragma once

// What the scene graph needs from a renderer. The scene graph hands over coloured, textured
// triangles in design points (origin lower left, y up); the backend alone maps them to its
// pixels through the view set with setView().

#include <cstdint>
#include <optional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/resources/Image.h"

namespace eng {

class Texture;

struct Vertex {
    Vec2 position;  // design points, y up
    Vec2 texCoord;  // 0..1, v down from the texture's top row
    Color4B color;  // tint and opacity, straight alpha
};

enum class BlendMode {
    Alpha,     // source over
    Additive,  // glows and particles
    Multiply,  // shades
};

struct RenderView {
    Size designSize;      // points covered by the drawable area
    Rect viewportPixels;  // where the design area lands in the output, y down from the top-left
    int outputWidth = 0;  // whole output in pixels (letterbox bars lie outside the viewport)
    int outputHeight = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual void setView(const RenderView& view) = 0;
    virtual const RenderView& getView() const = 0;
    virtual void beginFrame(Color4B clearColor) = 0;
    // `texture` may be null for untextured (solid colour) triangles.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const std::uint16_t* indices, int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    // Whether pictures are worth getting ready before they are first drawn: true where frames
    // are shown live and a first-time decode and upload would stall one of them.
    virtual bool wantsTexturesAhead() const { return false; }
    // Decodes the texture if needed and uploads it now, so its first draw costs nothing more.
    virtual void prepareTexture(const Texture& /*texture*/) {}
    // The last finished frame as an image of the whole output; empty if the backend cannot.
    virtual std::optional<Image> readPixels() { return std::nullopt; }
};

}  // namespace eng

#pragma once

// Full-screen containers. A layer fills the design area and its position places its lower-left
// corner; LayerColor also paints its rectangle in one colour.

#include "engine/platform/RenderBackend.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
  public:
    static Layer* create() { return createAndInit<Layer>(); }
    bool init() override;
};

class LayerColor : public Layer {
  public:
    static LayerColor* create() { return createAndInit<LayerColor>(); }
    // Fills the design area.
    static LayerColor* create(const Color4B& color) { return createAndInit<LayerColor>(color); }
    static LayerColor* create(const Color4B& color, float width, float height) {
        return createAndInit<LayerColor>(color, width, height);
    }
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize({w, getContentSize().height}); }
    void changeHeight(float h) { setContentSize({getContentSize().width, h}); }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;

  private:
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng

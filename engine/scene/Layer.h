#pragma once

// Full-screen containers. A layer fills the design area and its position places its lower-left
// corner; LayerColor also paints its rectangle in one colour.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/platform/RenderBackend.h"
#include "engine/scene/Node.h"

namespace eng {

// Touch handling built in: setTouchEnabled(true) registers a listener of the layer's touch
// mode, with the layer's scene-graph priority, bound to the virtual handlers below.
class Layer : public Node {
  public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create() { return createAndInit<Layer>(); }
    bool init() override;

    // Nothing happens when the state is unchanged; off removes the listener.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    // Takes effect when touches are next switched on (or at once if they are on).
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // One-by-one mode only.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // One-by-one handlers. Returning true from onTouchBegan claims the touch.
    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
    // All-at-once handlers.
    virtual void onTouchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

  private:
    RefPtr<EventListener> touchListener_;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallowsTouches_ = true;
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

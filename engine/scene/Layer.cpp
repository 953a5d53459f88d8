/*
 * Gives a node the size of the design area and lets it receive touches through one listener that
 * it holds. Switching touches on builds a listener of the current mode whose callbacks forward to
 * the layer's virtual handlers, and whether that listener exists is the on/off state. The coloured
 * variant runs the same set-up, then replaces size and colour, and paints its rectangle as one
 * untextured quad.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/RenderContext.h"

namespace eng {

bool Layer::init() {
    // The position places the lower-left corner, while rotation and scale still pivot on the
    // middle. For a 480 by 320 layer at (0, 0), the node transform adds the anchor (240, 160) and
    // takes it off again, so local (0, 0) stays at (0, 0).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled())
        return;
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (!enabled) {
        dispatcher.removeEventListener(touchListener_.get());
        touchListener_.reset();
        return;
    }
    if (touchMode_ == TouchMode::OneByOne) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallowsTouches_);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        touchListener_ = l;
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesBegan(t, e);
        };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesMoved(t, e);
        };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesEnded(t, e);
        };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesCancelled(t, e);
        };
        touchListener_ = l;
    }
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode)
        return;
    touchMode_ = mode;
    // The mode decides the listener's type at creation, so a live listener is dropped and built
    // again.
    if (isTouchEnabled()) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    // Stored even while touches are off, because the next one-by-one listener is created with it.
    swallowsTouches_ = swallow;
    if (touchListener_ && touchListener_->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(touchListener_.get())->setSwallowTouches(swallow);
}

bool LayerColor::init() {
    return init(Color4B(0, 0, 0, 0));
}

bool LayerColor::init(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    // This must follow Layer::init, which sets the size to the full design area.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0 || size.width <= 0.0f || size.height <= 0.0f)
        return;
    const Rect local(Vec2::ZERO, size);
    if (!context.isVisible(nodeToWorld.apply(local)))
        return;
    const Color4B tint(getDisplayedColor(), opacity);
    // Corners run lower-left, lower-right, upper-left, upper-right; the second texture coordinate
    // is 1 at the bottom and 0 at the top.
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2{0, 0}), {0, 1}, tint},
        {nodeToWorld.apply(Vec2{size.width, 0}), {1, 1}, tint},
        {nodeToWorld.apply(Vec2{0, size.height}), {0, 0}, tint},
        {nodeToWorld.apply(Vec2{size.width, size.height}), {1, 0}, tint},
    };
    context.drawQuad(nullptr, quad, blend_);
}

}  // namespace eng

#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/scene/RenderContext.h"

namespace eng {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance().getWinSize());
    return true;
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
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2{0, 0}), {0, 1}, tint},
        {nodeToWorld.apply(Vec2{size.width, 0}), {1, 1}, tint},
        {nodeToWorld.apply(Vec2{0, size.height}), {0, 0}, tint},
        {nodeToWorld.apply(Vec2{size.width, size.height}), {1, 0}, tint},
    };
    context.drawQuad(nullptr, quad, blend_);
}

}  // namespace eng

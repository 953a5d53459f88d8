/*
 * Draws a sprite's picture cut off at a percentage of its width. setPercentage stores the clamped
 * value, and draw works out the cut afresh on each call. It shortens the quad and its texture
 * region by the same share, so the picture is cropped and not squeezed.
 */
#include "game/screens/ProgressBarSprite.h"

#include <algorithm>

#include "engine/scene/RenderContext.h"

ProgressBarSprite* ProgressBarSprite::createWithSpriteFrameName(const std::string& name) {
    auto* bar = new ProgressBarSprite();
    if (!bar->initWithSpriteFrameName(name)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

void ProgressBarSprite::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBarSprite::draw(eng::RenderContext& context, const eng::AffineTransform& nodeToWorld) {
    eng::Texture* texture = getTexture();
    if (!texture)
        return;
    // The bar grows from the left edge of the untrimmed picture; a trimmed frame's quad may
    // start to the right of it.
    const eng::Rect quad = getQuadRect();
    // Measured on the untrimmed width: at 25 percent of a 200 wide picture the edge lies at 50, so
    // a trimmed quad that starts at 60 shows nothing yet.
    const float edge = getContentSize().width * percentage_ / 100.0f;
    const float right = std::min(quad.getMaxX(), edge);
    if (right <= quad.getMinX() || quad.size.height <= 0.0f)
        return;
    // The share of the trimmed quad, not of the whole picture: a quad from 10 to 190 cut at 100
    // gives 90 / 180 = 0.5. A quad of zero width has already returned above, so the division
    // holds.
    const float shown = (right - quad.getMinX()) / quad.size.width;
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    if (texW <= 0.0f || texH <= 0.0f)
        return;

    const eng::Rect& r = getTextureRectInPixels();
    eng::Vec2 uv[4];  // bottom-left, bottom-right, top-left, top-right of the shown part
    if (isTextureRectRotated()) {
        // Stored turned clockwise: the picture's x runs down the region, its y runs leftward.
        const float left = r.origin.x / texW, rightU = (r.origin.x + r.size.height) / texW;
        const float top = r.origin.y / texH;
        // In a turned region the picture's width runs along the texture's height, so the share
        // shortens v and leaves u whole.
        const float bottom = (r.origin.y + r.size.width * shown) / texH;
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {rightU, top};
        uv[3] = {rightU, bottom};
    } else {
        const float left = r.origin.x / texW;
        const float rightU = (r.origin.x + r.size.width * shown) / texW;
        const float top = r.origin.y / texH, bottom = (r.origin.y + r.size.height) / texH;
        uv[0] = {left, bottom};
        uv[1] = {rightU, bottom};
        uv[2] = {left, top};
        uv[3] = {rightU, top};
    }
    const eng::Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const eng::Vertex corners[4] = {
        {nodeToWorld.apply(eng::Vec2{quad.getMinX(), quad.getMinY()}), uv[0], tint},
        {nodeToWorld.apply(eng::Vec2{right, quad.getMinY()}), uv[1], tint},
        {nodeToWorld.apply(eng::Vec2{quad.getMinX(), quad.getMaxY()}), uv[2], tint},
        {nodeToWorld.apply(eng::Vec2{right, quad.getMaxY()}), uv[3], tint},
    };
    context.drawQuad(texture, corners, getBlendMode());
}

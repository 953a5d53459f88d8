/*
 * Draws the part of a sprite that a percentage reveals, as a single quad. getVisibleRect gets the
 * shown fraction of each axis from barExtent and scales it to the sprite's quad; draw then looks
 * up texture coordinates at that rectangle's corners, so the picture is cropped and not squeezed.
 * The setters only clamp and store, and the next draw picks the values up. init must have
 * succeeded first, since both methods use the sprite unchecked.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/RenderContext.h"

namespace eng {

namespace {
Vec2 clamp01(Vec2 v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

// The shown interval along one axis, 0..1: `alpha` of the length grows from the midpoint,
// pushed back inside when it would pass an edge.
void barExtent(float mid, float rate, float alpha, float& lo, float& hi) {
    // Rate 0 shows the full length at any alpha, and rate 1 shows alpha alone. Rate 0.5 at alpha
    // 0.4 shows 0.5 + 0.2 = 0.7, so half is 0.35.
    const float half = ((1.0f - rate) + alpha * rate) * 0.5f;
    lo = mid - half;
    hi = mid + half;
    // The overshoot moves to the other end, which keeps the length: midpoint 0 with length 0.4
    // starts as -0.2..0.2 and becomes 0..0.4. With inputs clamped by the setters the length is at
    // most 1, so mending one edge cannot push the other out.
    if (lo < 0.0f) {
        hi -= lo;
        lo = 0.0f;
    }
    if (hi > 1.0f) {
        lo -= hi - 1.0f;
        hi = 1.0f;
    }
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAndInit<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite || !Node::init())
        return false;
    sprite_ = sprite;
    // Taken once; draw reads the sprite's quad afresh but does not update this size.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = clamp01(rate);
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::getVisibleRect() const {
    const float alpha = percentage_ / 100.0f;
    float x0, x1, y0, y1;
    barExtent(midpoint_.x, barChangeRate_.x, alpha, x0, x1);
    barExtent(midpoint_.y, barChangeRate_.y, alpha, y0, y1);
    const Rect quad = sprite_->getQuadRect();
    // With midpoint (0, 0), rate (1, 0) and 25 percent, a quad 200 wide shows its left 50 points
    // at full height.
    return Rect(quad.origin.x + x0 * quad.size.width, quad.origin.y + y0 * quad.size.height,
                (x1 - x0) * quad.size.width, (y1 - y0) * quad.size.height);
}

void ProgressTimer::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    Texture* texture = sprite_->getTexture();
    if (!texture || percentage_ <= 0.0f || texture->getPixelsWide() <= 0 ||
        texture->getPixelsHigh() <= 0)
        return;
    const Rect quad = sprite_->getQuadRect();
    const Rect shown = getVisibleRect();
    // The quad's size is checked as well because uvAt divides by it.
    if (shown.size.width <= 0.0f || shown.size.height <= 0.0f || quad.size.width <= 0.0f ||
        quad.size.height <= 0.0f || !context.isVisible(nodeToWorld.apply(shown)))
        return;
    // Texture coordinates of the sprite's corners (bottom-left, bottom-right, top-left,
    // top-right), then interpolated, which also covers frames stored rotated.
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const Rect& r = sprite_->getTextureRectInPixels();
    Vec2 uv[4];
    if (sprite_->isTextureRectRotated()) {
        // The rectangle keeps the frame's upright width and height, so they swap here: a 40 by 10
        // frame covers 10 across and 40 down. The sprite's bottom edge lies along the left side of
        // that area.
        const float left = r.origin.x / w, right = (r.origin.x + r.size.height) / w;
        const float top = r.origin.y / h, bottom = (r.origin.y + r.size.width) / h;
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    } else {
        const float left = r.origin.x / w, right = (r.origin.x + r.size.width) / w;
        const float top = r.origin.y / h, bottom = (r.origin.y + r.size.height) / h;
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    }
    auto uvAt = [&](Vec2 p) {
        // s and t are fractions of the whole quad, not of the shown part, so a bar filled to a
        // quarter from the left samples up to s = 0.25.
        const float s = (p.x - quad.origin.x) / quad.size.width;
        const float t = (p.y - quad.origin.y) / quad.size.height;
        return lerp(lerp(uv[0], uv[1], s), lerp(uv[2], uv[3], s), t);
    };
    // The sprite is not a child, so its own opacity is multiplied in here: 128 and 128 give 64.
    const Color4B tint(sprite_->getColor(), static_cast<std::uint8_t>(getDisplayedOpacity() *
                                                                      sprite_->getOpacity() / 255));
    const Vec2 p[4] = {{shown.getMinX(), shown.getMinY()},
                       {shown.getMaxX(), shown.getMinY()},
                       {shown.getMinX(), shown.getMaxY()},
                       {shown.getMaxX(), shown.getMaxY()}};
    const Vertex corners[4] = {{nodeToWorld.apply(p[0]), uvAt(p[0]), tint},
                               {nodeToWorld.apply(p[1]), uvAt(p[1]), tint},
                               {nodeToWorld.apply(p[2]), uvAt(p[2]), tint},
                               {nodeToWorld.apply(p[3]), uvAt(p[3]), tint}};
    context.drawQuad(texture, corners, sprite_->getBlendMode());
}

}  // namespace eng

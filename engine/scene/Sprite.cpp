/*
 * Draws a rectangle of a texture as one quad, and turns pixel regions and trimmed frames into the
 * node's size in points. Every way of choosing an image ends in setTextureRectInPixels, which
 * stores the region, sets the content size and has updateQuadOffset place the quad. Drawing then
 * reads only that stored state: the quad in points, the region in pixels and the flip flags.
 * Flipping moves the quad and swaps texture coordinates, leaving the node's own transform alone.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/RenderContext.h"

namespace eng {

namespace {

// Pixels per point: dividing pixels by it gives points, so at 2 a region 120 pixels wide is 60
// points.
float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

// Shared by the create functions: a failed init deletes the sprite and returns null, so callers
// must check the result. On success the autorelease pool holds it until somebody retains it.
template <typename Init>
Sprite* build(Init&& init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create(const std::string& filename) {
    return build([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return build([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPoints) {
    return build([&](Sprite& s) { return s.initWithTexture(texture, rectInPoints); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return build([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture* texture = TextureCache::getInstance().addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !init())
        return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rectInPoints) {
    if (!texture || !init())
        return false;
    // Assigned directly because setTextureRect picks the region; setTexture would first select the
    // whole texture.
    texture_ = texture;
    setTextureRect(rectInPoints);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init())
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // An unknown name that yields null fails in initWithSpriteFrame.
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    // The sprite no longer shows a frame once a plain texture is set. A null texture gives an
    // empty region, which draw skips.
    frame_.reset();
    const Size pixels = texture ? Size(static_cast<float>(texture->getPixelsWide()),
                                       static_cast<float>(texture->getPixelsHigh()))
                                : Size::ZERO;
    setTextureRectInPixels(Rect(Vec2::ZERO, pixels), false, pixels, Vec2::ZERO);
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    const float csf = contentScale();
    const Rect pixels(rectInPoints.origin * csf, rectInPoints.size * csf);
    setTextureRectInPixels(pixels, false, pixels.size, Vec2::ZERO);
}

void Sprite::setTextureRectInPixels(const Rect& rectInPixels, bool rotated, Size untrimmedPixels,
                                    Vec2 offsetInPixels) {
    const float csf = contentScale();
    // The region stays in pixels because texture coordinates are fractions of the texture's pixel
    // size.
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    quadSize_ = rectInPixels.size / csf;
    unflippedOffset_ = offsetInPixels / csf;
    // The content size is that of the untrimmed image, so trimming does not shift the anchor. It
    // must be set before updateQuadOffset, which reads it back.
    setContentSize(untrimmedPixels / csf);
    updateQuadOffset();
}

// Centres the quad in the content, then shifts it by the trim offset, negated on a flipped axis.
// With content 100 wide, quad 60 and offset 10, x is 10 + 20 = 30; flipped it is -10 + 20 = 10, so
// the side margins of 30 and 10 trade places.
void Sprite::updateQuadOffset() {
    Vec2 offset = unflippedOffset_;
    if (flippedX_)
        offset.x = -offset.x;
    if (flippedY_)
        offset.y = -offset.y;
    const Size content = getContentSize();
    quadOrigin_ = {offset.x + (content.width - quadSize_.width) * 0.5f,
                   offset.y + (content.height - quadSize_.height) * 0.5f};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Holds the frame through the calls below, which run before frame_ is assigned.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    setTextureRectInPixels(frame->getRectInPixels(), frame->isRotated(),
                           frame->getOriginalSizeInPixels(), frame->getOffsetInPixels());
    // Comes last, once the texture and region match the frame.
    frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setFlippedX(bool flipped) {
    // Starts again from unflippedOffset_, so repeated calls do not accumulate.
    flippedX_ = flipped;
    updateQuadOffset();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateQuadOffset();
}

Rect Sprite::getQuadRect() const {
    return {quadOrigin_, quadSize_};
}

// Returns corners in the order drawQuad expects: bottom-left, bottom-right, top-left, top-right.
// Without a usable texture they are all zero, which avoids dividing by zero.
std::array<Vec2, 4> Sprite::getQuadTexCoords() const {
    std::array<Vec2, 4> uv{};
    const float texW = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 0.0f;
    const float texH = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 0.0f;
    if (texW <= 0.0f || texH <= 0.0f)
        return uv;
    const Rect& r = rectInPixels_;
    if (rotated_) {
        // Stored turned 90 degrees clockwise: the frame's left edge is the region's top row.
        float left = r.origin.x / texW, right = (r.origin.x + r.size.height) / texW;
        // The region's size is that of the upright frame, so width and height trade places here: a
        // 60 by 40 frame covers 40 across and 60 down in the texture. For the same reason a
        // horizontal flip swaps top and bottom.
        float top = r.origin.y / texH, bottom = (r.origin.y + r.size.width) / texH;
        if (flippedX_)
            std::swap(top, bottom);
        if (flippedY_)
            std::swap(left, right);
        uv = {Vec2{left, top}, Vec2{left, bottom}, Vec2{right, top}, Vec2{right, bottom}};
    } else {
        float left = r.origin.x / texW, right = (r.origin.x + r.size.width) / texW;
        float top = r.origin.y / texH, bottom = (r.origin.y + r.size.height) / texH;
        if (flippedX_)
            std::swap(left, right);
        if (flippedY_)
            std::swap(top, bottom);
        // Texture v grows downwards while node y grows upwards, so the lower corners take the
        // larger v.
        uv = {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{left, top}, Vec2{right, top}};
    }
    return uv;
}

void Sprite::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0 ||
        quadSize_.width <= 0.0f || quadSize_.height <= 0.0f)
        return;
    // A clear sprite changes no pixel, but for a window's multiply blend, which still
    // scales by the colour at zero alpha.
    if (getDisplayedOpacity() == 0 && blend_ != BlendMode::Multiply)
        return;
    // Culling tests the quad, not the content box, so trimmed margins do not count as visible.
    const Rect quad = getQuadRect();
    if (!context.isVisible(nodeToWorld.apply(quad)))
        return;
    const std::array<Vec2, 4> uv = getQuadTexCoords();
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    // Corners are transformed one by one, so rotation survives, and each must keep the index of
    // its texture coordinate.
    const Vertex corners[4] = {
        {nodeToWorld.apply(Vec2{quad.getMinX(), quad.getMinY()}), uv[0], tint},
        {nodeToWorld.apply(Vec2{quad.getMaxX(), quad.getMinY()}), uv[1], tint},
        {nodeToWorld.apply(Vec2{quad.getMinX(), quad.getMaxY()}), uv[2], tint},
        {nodeToWorld.apply(Vec2{quad.getMaxX(), quad.getMaxY()}), uv[3], tint},
    };
    context.drawQuad(texture_.get(), corners, blend_);
}

}  // namespace eng

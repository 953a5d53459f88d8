#pragma once

// A textured rectangle: a whole texture or a region of one (a sprite frame, possibly rotated in
// its atlas and trimmed). Atlas rectangles are in texture pixels; the sprite's content size is
// the untrimmed size in points (pixels / content scale factor), and a trimmed frame's quad sits
// inside it where the trim offset puts it. The sprite keeps a reference to its texture and
// frame.

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/platform/RenderBackend.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
  public:
    // An empty sprite: draws nothing until it gets a texture or frame.
    static Sprite* create() { return createAndInit<Sprite>(); }
    // The picture file through the texture cache; null when it is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture* texture);
    // rectInPoints: the region of the texture, y down from its top, in points.
    static Sprite* createWithTexture(Texture* texture, const Rect& rectInPoints);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool init() override;
    Sprite* asSprite() override { return this; }
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rectInPoints);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture* getTexture() const { return texture_.get(); }
    // Shows the whole texture.
    void setTexture(Texture* texture);
    // Region in points, y down from the texture's top; the content size becomes its size.
    void setTextureRect(const Rect& rectInPoints);
    // Region in pixels with rotation and untrimmed size, as an atlas gives it.
    void setTextureRectInPixels(const Rect& rectInPixels, bool rotated, Size untrimmedPixels,
                                Vec2 offsetInPixels);
    const Rect& getTextureRectInPixels() const { return rectInPixels_; }
    bool isTextureRectRotated() const { return rotated_; }

    // Null when the sprite was not made from a frame.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setSpriteFrame(SpriteFrame* frame);
    // Keeps the current frame when the name is unknown.
    void setSpriteFrame(const std::string& name);
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);

    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    // The drawn rectangle in the sprite's own space (inside the content size).
    Rect getQuadRect() const;
    // Texture coordinates of that rectangle's bottom-left, bottom-right, top-left and
    // top-right corners, with rotation and flips applied (for nodes that draw part of a
    // sprite). All zero without a texture.
    std::array<Vec2, 4> getQuadTexCoords() const;

    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;

  private:
    void updateQuadOffset();

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rectInPixels_;  // stored region, unrotated width/height
    bool rotated_ = false;
    Vec2 unflippedOffset_;  // trim offset in points, y up
    Vec2 quadOrigin_;       // lower-left of the drawn rectangle in the content box
    Size quadSize_;         // drawn rectangle in points
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng

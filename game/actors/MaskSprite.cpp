#include "game/actors/MaskSprite.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/actors/ActorFrames.h"

namespace {

constexpr const char* kMaskFrame = "main_mask.png";
constexpr const char* kThunderFrame = "main_mask_thunder.png";
// How far the bands extend the picture, so that the hole can sit anywhere on screen.
constexpr float kBandSide = 100.0f;
constexpr float kBandVertical = 400.0f;
// The bands reach this far under the picture: a scaled picture's outermost texels blend with
// the atlas's empty border, and without the overlap a line of lit map shows along each edge.
constexpr float kBandOverlap = 2.0f;

}  // namespace

bool MaskSprite::init() {
    if (!eng::Node::init())
        return false;
    maskPicture_ = eng::Sprite::createWithSpriteFrameName(kMaskFrame);
    if (!maskPicture_)
        return false;
    addChild(maskPicture_, 1, kPictureTag);
    const eng::Size size = maskPicture_->getContentSize();
    const float w = size.width, h = size.height;
    setContentSize(size);
    maskPicture_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    maskPicture_->setPosition(w / 2, h / 2);

    rangeSQ_ = getDefaultRangeSQ();
    isDefaultRange_ = true;
    normalColor_ = {0, 0, 0, 255};
    thunderColor_ = {0, 14, 20, 204};
    setCascadeColorEnabled(false);

    const float o = kBandOverlap;
    const eng::Rect bands[4] = {
        {-kBandSide, -kBandVertical, kBandSide + o, h + 2 * kBandVertical},  // left
        {w - o, -kBandVertical, kBandSide + o, h + 2 * kBandVertical},       // right
        {0, -kBandVertical, w, kBandVertical + o},                           // bottom
        {0, h - o, w, kBandVertical + o},                                    // top
    };
    for (int i = 0; i < 4; ++i) {
        auto* band =
            eng::LayerColor::create(normalColor_, bands[i].size.width, bands[i].size.height);
        band->setPosition(bands[i].origin);
        addChild(band);
        borderLayers_[static_cast<std::size_t>(i)] = band;
    }
    return true;
}

void MaskSprite::activeItem(float range, float holdTime) {
    rangeSQ_ = range * range;
    isDefaultRange_ = false;
    auto* light = eng::Sequence::create(
        eng::ScaleTo::create(0.5f, range / getDefaultRange()), eng::DelayTime::create(holdTime),
        eng::ScaleTo::create(0.5f, 1.0f), eng::CallFunc::create([this] {
            rangeSQ_ = getDefaultRangeSQ();
            isDefaultRange_ = true;
        }));
    stopActionByTag(kItemLightTag);
    light->setTag(kItemLightTag);
    runAction(light);
}

void MaskSprite::activeThunder(float holdTime, float /*fadeIn*/, float /*fadeOut*/) {
    applyLook(kThunderFrame, thunderColor_);
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("process_thunder");
    auto* restore = eng::Sequence::create(
        eng::DelayTime::create(holdTime),
        eng::CallFunc::create([this] { applyLook(kMaskFrame, normalColor_); }));
    restore->setTag(kThunderLookTag);
    stopActionByTag(kThunderLookTag);
    runAction(restore);
}

void MaskSprite::applyLook(const char* frameName, const eng::Color4B& bandColor) {
    actors::showFrame(*maskPicture_, frameName);
    for (eng::LayerColor* band : borderLayers_) {
        band->setColor({bandColor.r, bandColor.g, bandColor.b});
        band->setOpacity(bandColor.a);
    }
}

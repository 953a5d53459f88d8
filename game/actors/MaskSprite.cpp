/*
 * Darkens the stage with a holed picture and four bands, and keeps the light's squared radius in
 * step with it. An item light scales this node, while thunder changes the frame, colour and
 * opacity of its children, so the two can overlap. New looks and fades pass their opacity through
 * shaded, whereas a brightness change rescales what is already on screen. The options listener
 * lives from onEnter to onExit.
 */
#include "game/actors/MaskSprite.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/actors/ActorFrames.h"
#include "game/services/FlashSafety.h"
#include "game/services/PlayerOptions.h"

namespace {

constexpr const char* kMaskFrame = "main_mask.png";
// A string made once: the thunder look is put on at every thunder, and the name is too long
// to be built without allocating.
const std::string kThunderFrame = "main_mask_thunder.png";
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
    // The side bands take in the corners, so the top and bottom ones need only the picture's
    // width. With a picture 400 wide, the right band starts at x = 398 and is 102 wide, ending at
    // 500.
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
    // Has to come after the picture and all four bands are made, since it rescales each of them.
    followBrightnessOption();
    return true;
}

void MaskSprite::onEnter() {
    eng::Node::onEnter();
    optionsListener_ = eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        PlayerOptions::kChangedEvent, [this](eng::EventCustom*) { followBrightnessOption(); });
}

void MaskSprite::onExit() {
    // The callback captures this, so the listener must not stay registered once the node has left
    // the stage.
    if (optionsListener_)
        eng::Director::getInstance().getEventDispatcher().removeEventListener(optionsListener_);
    optionsListener_ = nullptr;
    eng::Node::onExit();
}

void MaskSprite::followBrightnessOption() {
    setBrightnessLift(kMaxBrightnessLift * static_cast<float>(PlayerOptions::getBrightness()) /
                      static_cast<float>(PlayerOptions::kMaxPercent));
}

std::uint8_t MaskSprite::shaded(std::uint8_t opacity) const {
    // Adding 0.5 rounds to the nearest step: with shade_ at 0.8, 204 gives 163.2 and is stored as
    // 163.
    return static_cast<std::uint8_t>(static_cast<float>(opacity) * shade_ + 0.5f);
}

void MaskSprite::setBrightnessLift(float lift) {
    // The clamp holds shade_ between 0.8 and 1, so the division below never meets zero.
    const float kept = std::clamp(lift, 0.0f, kMaxBrightnessLift);
    // Rescale from what is shown now, so a running thunder look keeps its share.
    const float ratio = (1.0f - kept) / shade_;
    shade_ = 1.0f - kept;
    auto rescale = [ratio](eng::Node& node) {
        // Lowering the lift makes the ratio larger than 1, up to 1 / 0.8 = 1.25, so the cap keeps
        // the result within a byte.
        node.setOpacity(static_cast<std::uint8_t>(
            std::min(255.0f, static_cast<float>(node.getOpacity()) * ratio + 0.5f)));
    };
    rescale(*maskPicture_);
    for (eng::LayerColor* band : borderLayers_) rescale(*band);
}

void MaskSprite::activeItem(float range, float holdTime) {
    rangeSQ_ = range * range;
    isDefaultRange_ = false;
    // The scale is relative to the default radius of 160, so a range of 240 enlarges the hole 1.5
    // times. The default range returns only after the shrink, holdTime + 1 s from the start.
    auto* light = eng::Sequence::create(
        eng::ScaleTo::create(0.5f, range / getDefaultRange()), eng::DelayTime::create(holdTime),
        eng::ScaleTo::create(0.5f, 1.0f), eng::CallFunc::create([this] {
            rangeSQ_ = getDefaultRangeSQ();
            isDefaultRange_ = true;
        }));
    // A stopped sequence never reaches its callback, so an earlier light cannot reset the range
    // just set.
    stopActionByTag(kItemLightTag);
    light->setTag(kItemLightTag);
    runAction(light);
}

void MaskSprite::activeThunder(float holdTime, float /*fadeIn*/, float /*fadeOut*/) {
    applyLook(kThunderFrame, thunderColor_);
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("process_thunder");
    // The kept sequence may be the very one still running from the last thunder; it has to stop
    // before it is started again.
    stopActionByTag(kThunderLookTag);
    runAction(thunderRestore_.get(holdTime, [this, holdTime] {
        auto* restore = eng::Sequence::create(
            eng::DelayTime::create(holdTime),
            eng::CallFunc::create([this] { applyLook(kMaskFrame, normalColor_); }));
        restore->setTag(kThunderLookTag);
        return restore;
    }));
}

void MaskSprite::activeSoftThunder(float holdTime) {
    using namespace flash_safety;
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("process_thunder");
    // The opacity a full thunder takes from the bands, 255 - 204 = 51. Taking a third of that
    // leaves about 238.
    const float full = static_cast<float>(normalColor_.a - thunderColor_.a);
    const auto lit =
        static_cast<std::uint8_t>(static_cast<float>(normalColor_.a) - full * kReducedShare);
    // Clears a full thunder's frame and colour and any fade under way, so the easing starts from
    // the normal darkness.
    applyLook(kMaskFrame, normalColor_);
    fadeDarkness(kSlowFadeIn, lit);
    // Waits at least as long as the fade-in, or a short holdTime would start the fade back before
    // the light had reached its peak.
    auto* restore = eng::Sequence::create(
        eng::DelayTime::create(std::max(holdTime, kSlowFadeIn)),
        eng::CallFunc::create([this] { fadeDarkness(kSlowFadeOut, normalColor_.a); }));
    restore->setTag(kThunderLookTag);
    // The new sequence is not running yet, so this reaches only the way back of an earlier
    // thunder, full or soft.
    stopActionByTag(kThunderLookTag);
    runAction(restore);
}

void MaskSprite::fadeDarkness(float duration, std::uint8_t opacity) {
    // Fades run on the children and the timed sequences on the mask itself, so stopping everything
    // here leaves the item light and the pending restore alone.
    maskPicture_->stopAllActions();
    maskPicture_->runAction(eng::FadeTo::create(duration, shaded(opacity)));
    for (eng::LayerColor* band : borderLayers_) {
        band->stopAllActions();
        band->runAction(eng::FadeTo::create(duration, shaded(opacity)));
    }
}

void MaskSprite::applyLook(const std::string& frameName, const eng::Color4B& bandColor) {
    actors::showFrame(*maskPicture_, frameName);
    // A fade still running would overwrite the opacity set next.
    maskPicture_->stopAllActions();
    // The picture gets 255 before shading under either look; only the bands take the look's own
    // alpha.
    maskPicture_->setOpacity(shaded(255));
    for (eng::LayerColor* band : borderLayers_) {
        band->stopAllActions();
        band->setColor({bandColor.r, bandColor.g, bandColor.b});
        band->setOpacity(shaded(bandColor.a));
    }
}

// The thunder layer: floor-flash pictures from the map's "thunder" layer and the periodic
// thunder settings read from its properties; the flashes, periodic and one-shot.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/actors/MaskSprite.h"
#include "game/services/FlashSafety.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapProperties.h"
#include "game/world/MapVocabulary.h"

namespace props = map_properties;

namespace {
// A thunder time from the layer's properties, kept within [low, high]: a flash every 1e-30 s
// or one that never ends would make the stage unplayable.
float thunderTime(const eng::TmxPropertyTable& properties, const char* name, float fallback,
                  float low, float high) {
    const float asked = props::getFloat(&properties, name, fallback);
    const float kept = asked >= low ? std::min(asked, high) : low;
    if (kept != asked)
        ENG_LOG_WARN("world", "thunder \"%s\" of %g s is outside %g to %g s; using %g s", name,
                     static_cast<double>(asked), static_cast<double>(low),
                     static_cast<double>(high), static_cast<double>(kept));
    return kept;
}
}  // namespace

void GameWorldNode::initThunder() {
    eng::TMXLayer* layer = tileMap_->getLayer(std::string(map_vocabulary::kThunderLayer));
    thunderLayer_ = eng::Node::create();
    thunderLayer_->setCascadeOpacityEnabled(true);
    thunderLayer_->setOpacity(0);
    // Hidden between flashes: clear, its picture per floor cell would still be walked every
    // frame.
    thunderLayer_->setVisible(false);
    addChild(thunderLayer_, kDepthThunderLayer, kDepthThunderLayer);

    thunderEnabled_ = false;
    thunderDelay_ = 15.0f;
    thunderDuration_ = 0.7f;
    if (!layer)
        return;
    const eng::Size size = tileMap_->getMapSize();
    // Looked up once for every cell; missing, no cell gets a flash.
    eng::SpriteFrame* flashFrame =
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_floor_thunder.png");
    for (int column = 0; flashFrame && column < static_cast<int>(size.width); ++column) {
        for (int row = 0; row < static_cast<int>(size.height); ++row) {
            // Where the cell's sprite would stand, without making one per cell.
            eng::Rect cell;
            if (layer->getCellAt(column, row).gid == 0 ||
                !layer->getTileBoundsAt(column, row, cell))
                continue;
            eng::Sprite* flash = eng::Sprite::createWithSpriteFrame(flashFrame);
            if (!flash)
                continue;
            flash->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
            flash->setPosition(cell.getMidX(), cell.getMidY());
            thunderLayer_->addChild(flash, 1, 1);
        }
    }
    const eng::TmxPropertyTable& properties = layer->getProperties();
    if (props::isTrue(&properties, "enable")) {
        thunderEnabled_ = true;
        thunderDuration_ =
            thunderTime(properties, "duration", thunderDuration_, 0.0f, kThunderMaxDuration);
        thunderDelay_ =
            thunderTime(properties, "delay", thunderDelay_, kThunderMinDelay, kThunderMaxDelay);
    }
    tileMap_->removeChild(layer);
}

void GameWorldNode::startThunder() {
    stopActionByTag(kThunderActionTag);
    if (!thunderEnabled_)
        return;
    auto* periodic = eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(thunderDelay_),
                              eng::CallFunc::create([this] { processThunder(thunderDuration_); })));
    periodic->setTag(kThunderActionTag);
    runAction(periodic);
}

void GameWorldNode::processThunder(float duration) {
    if (thunderFlashes_.tryFlash(*this)) {
        if (flash_safety::reduced())
            showSoftThunder(duration);
        else
            showThunder(duration);
    }
    runAction(thunderSound_.get(0.0f, [] {
        return eng::Sequence::create(eng::DelayTime::create(0.25f), eng::CallFunc::create([] {
                                         SoundManager::getInstance()->playSound("SE_Thunder.mp3");
                                     }));
    }));
}

void GameWorldNode::showThunder(float duration) {
    // A flash asked for during another starts afresh instead of fighting its fades.
    thunderLayer_->stopAllActions();
    thunderLayer_->setOpacity(0);
    thunderLayer_->setVisible(true);
    thunderLayer_->runAction(thunderFadeIn_.get(0.0f, [] { return eng::FadeIn::create(0.15f); }));
    thunderLayer_->runAction(thunderFadeOut_.get(duration, [duration] {
        return eng::Sequence::create(eng::DelayTime::create(duration), eng::FadeOut::create(0.25f),
                                     eng::Hide::create());
    }));
    maskSprite_->activeThunder(duration + 0.15f, 0.15f, 0.25f);
}

void GameWorldNode::showSoftThunder(float duration) {
    using namespace flash_safety;
    const auto peak = static_cast<std::uint8_t>(255.0f * kReducedShare);
    thunderLayer_->stopAllActions();
    thunderLayer_->setOpacity(0);
    thunderLayer_->setVisible(true);
    thunderLayer_->runAction(eng::FadeTo::create(kSlowFadeIn, peak));
    thunderLayer_->runAction(
        eng::Sequence::create(eng::DelayTime::create(std::max(duration, kSlowFadeIn)),
                              eng::FadeOut::create(kSlowFadeOut), eng::Hide::create()));
    maskSprite_->activeSoftThunder(duration + 0.15f);
}

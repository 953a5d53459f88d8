#include "game/screens/MeterSprite.h"

#include "game/screens/ProgressBarSprite.h"

MeterSprite* MeterSprite::create(const char* backgroundFrame, const char* barFrame) {
    return eng::createAndInit<MeterSprite>(backgroundFrame, barFrame);
}

bool MeterSprite::init(const char* backgroundFrame, const char* barFrame) {
    if (!backgroundFrame || !barFrame || !initWithSpriteFrameName(backgroundFrame))
        return false;
    auto* bar = ProgressBarSprite::createWithSpriteFrameName(barFrame);
    if (!bar)
        return false;
    const eng::Size box = getBoundingBox().size;
    bar->setPosition(box.width * 0.5f, box.height * 0.5f);
    addChild(bar, kProgressTag, kProgressTag);
    setPercentage(100.0f);
    return true;
}

void MeterSprite::setPercentage(float percentage) {
    if (ProgressBarSprite* bar = getProgress())
        bar->setPercentage(percentage);
}

float MeterSprite::getPercentage() const {
    const ProgressBarSprite* bar = getProgress();
    return bar ? bar->getPercentage() : 0.0f;
}

ProgressBarSprite* MeterSprite::getProgress() const {
    return getChildByTag<ProgressBarSprite>(kProgressTag);
}

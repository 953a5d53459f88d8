/*
 * Draws a gauge as a background sprite with a horizontal bar timer as its child. init builds the
 * bar and starts it full, and later calls find the timer by tag.
 */
#include "game/screens/MeterSprite.h"

#include "engine/nodes/ProgressTimer.h"

MeterSprite* MeterSprite::create(const char* backgroundFrame, const char* barFrame) {
    return eng::createAndInit<MeterSprite>(backgroundFrame, barFrame);
}

bool MeterSprite::init(const char* backgroundFrame, const char* barFrame) {
    if (!backgroundFrame || !barFrame || !initWithSpriteFrameName(backgroundFrame))
        return false;
    eng::Sprite* barSprite = eng::Sprite::createWithSpriteFrameName(barFrame);
    eng::ProgressTimer* bar = barSprite ? eng::ProgressTimer::create(barSprite) : nullptr;
    if (!bar)
        return false;
    const eng::Size box = getBoundingBox().size;
    bar->setPosition(box.width * 0.5f, box.height * 0.5f);
    bar->setType(eng::ProgressTimer::Type::Bar);
    // Anchoring at the left edge with a change rate of 1 across and 0 down makes the bar grow
    // rightwards at full height: 25 percent shows the left quarter.
    bar->setMidpoint({0.0f, 0.0f});
    bar->setBarChangeRate({1.0f, 0.0f});
    addChild(bar, kProgressTag, kProgressTag);
    setPercentage(100.0f);
    return true;
}

void MeterSprite::setPercentage(float percentage) {
    if (eng::ProgressTimer* bar = getProgress())
        bar->setPercentage(percentage);
}

float MeterSprite::getPercentage() const {
    const eng::ProgressTimer* bar = getProgress();
    return bar ? bar->getPercentage() : 0.0f;
}

eng::ProgressTimer* MeterSprite::getProgress() const {
    return getChildByTag<eng::ProgressTimer>(kProgressTag);
}

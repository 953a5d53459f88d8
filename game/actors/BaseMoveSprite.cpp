#include "game/actors/BaseMoveSprite.h"

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorFrames.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"

BaseMoveSprite::BaseMoveSprite() : entity_(MoveEntity::create(this)) {}

BaseMoveSprite::~BaseMoveSprite() {
    // The agent may outlive us in someone else's hands; it must not point back.
    entity_->setSprite(nullptr);
}

bool BaseMoveSprite::init() {
    return initWithFrameName("main_player_1.png");
}

bool BaseMoveSprite::initWithFrameName(const std::string& frameName) {
    if (!eng::Sprite::init() || !actors::showFrame(*this, frameName))
        return false;
    direction_ = MoveNone;
    scheduleUpdate();
    return true;
}

bool BaseMoveSprite::shouldUpdateAnimateByDirection(MoveDirection d) {
    if (d == direction_)
        return false;
    direction_ = d;
    return true;
}

void BaseMoveSprite::setSpeedEffect(float s) {
    if (s == speedEffect_)
        return;
    speedEffect_ = s;
    if (auto* walk = dynamic_cast<eng::Speed*>(getActionByTag(kWalkAnimationTag)))
        walk->setSpeed(s);
}

void BaseMoveSprite::setPosition(const eng::Vec2& p) {
    const eng::Vec2 delta = p - getPosition();
    eng::Sprite::setPosition(p);
    entity_->setPosition(p);
    if (delta.lengthSquared() < 0.01f)
        return;
    MoveDirection d = direction_;
    if (delta.y < 0.0f)
        d = MoveDown;
    else if (delta.y > 0.0f)
        d = MoveUp;
    shouldUpdateAnimateByDirection(d);
}

void BaseMoveSprite::runAnimateWithName(const std::string& name) {
    stopActionByTag(kWalkAnimationTag);
    eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation(name);
    if (!animation)
        return;
    eng::Speed* walk = walkActionFor(animation);
    walk->setSpeed(speedEffect_);
    runAction(walk);
}

void BaseMoveSprite::prepareAnimateWithName(const std::string& name) {
    if (eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation(name))
        walkActionFor(animation);
}

eng::Speed* BaseMoveSprite::walkActionFor(eng::Animation* animation) {
    auto make = [&] {
        auto* walk = eng::Speed::create(eng::RepeatForever::create(eng::Animate::create(animation)),
                                        speedEffect_);
        walk->setTag(kWalkAnimationTag);
        return walk;
    };
    for (WalkAction& kept : walkActions_)
        if (kept.animation == animation)
            // Held by the action manager as well: it still runs (under another walk-tagged
            // action that the stop took instead).
            return kept.action->getReferenceCount() == 1 ? kept.action.get() : make();
    // Held by the list alone, not by the autorelease pool as well: the count then tells at
    // once that nothing else holds it, so a walk stopped in the frame it was made in (an
    // enemy placed and turned while its stage is built) is run again instead of made anew.
    auto* walk = new eng::Speed();
    if (!walk->init(eng::RepeatForever::create(eng::Animate::create(animation)), speedEffect_)) {
        delete walk;
        return make();
    }
    walk->setTag(kWalkAnimationTag);
    // Every mover keeps at least its up and down walks: one allocation instead of two.
    if (walkActions_.empty())
        walkActions_.reserve(2);
    walkActions_.push_back({animation, walk});
    walk->release();
    return walk;
}

void BaseMoveSprite::setPath(const std::vector<eng::Vec2>& points) {
    entity_->getComp()->getPath()->setPath(points);
}

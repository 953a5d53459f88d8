#pragma once

// A stage with the player on it, its animations registered and a recording delegate set.

#include <cmath>
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/PlayerSprite.h"
#include "tests/game/actors/ActorTestStage.h"
#include "tests/game/actors/RecordingPlayerDelegate.h"

namespace actors_test {

class PlayerStage : public ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        PlayerSprite::makeAnimation();
        player = PlayerSprite::create();
        ASSERT_NE(player, nullptr);
        delegate = std::make_unique<RecordingPlayerDelegate>([this] { return now(); });
        player->setDelegate(delegate.get());
        layer->addChild(player);
    }

    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }
    // Steps until `seconds` have passed since `start` (a time of now()).
    void advanceUntil(double start, double seconds) {
        const int remaining = framesFor(start + seconds) - framesFor(now());
        if (remaining > 0)
            advanceFrames(remaining);
    }

    // The animation the walk-animation action shows, or null.
    eng::Animation* walkAnimation() const {
        auto* speed =
            dynamic_cast<eng::Speed*>(player->getActionByTag(BaseMoveSprite::kWalkAnimationTag));
        if (!speed)
            return nullptr;
        auto* forever = dynamic_cast<eng::RepeatForever*>(speed->getInnerAction());
        auto* animate = forever ? dynamic_cast<eng::Animate*>(forever->getInnerAction()) : nullptr;
        return animate ? animate->getAnimation() : nullptr;
    }
    static eng::Animation* cached(const char* name) {
        return eng::AnimationCache::getInstance().getAnimation(name);
    }

    PlayerSprite* player = nullptr;
    std::unique_ptr<RecordingPlayerDelegate> delegate;
};

}  // namespace actors_test

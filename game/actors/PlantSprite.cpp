/*
 * Builds a plant and hangs blinking ghost faces on it. Each ghost becomes a child node and is also
 * noted in a plain pointer list, which init empties and enableGhost adds to.
 */
#include "game/actors/PlantSprite.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

namespace {

// Fades in and out twice, the second time a little slower, for ever.
eng::Action* blink() {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeIn::create(1.0f), eng::FadeOut::create(1.0f),
                              eng::FadeIn::create(1.2f), eng::FadeOut::create(1.2f)));
}

}  // namespace

bool PlantSprite::init() {
    if (!initWithTypeAndFrame(TypePlant, "main_plant.png"))
        return false;
    setCollisionRectInPicture({2, 2, 28, 30});
    setCheckCollisonRangeSQ(900);
    ghosts_.clear();
    return true;
}

void PlantSprite::enableGhost(int count) {
    eng::Random& random = eng::Random::shared();
    bool left = random.next() % 2 == 0;
    const float half = getContentSize().width * 0.5f;
    for (int i = 0; i < count; ++i) {
        const int row = i == 0 ? 0 : ((random.next() & 1u) == 0 ? 1 : 2);
        const int lo = static_cast<int>(left ? half - 10.0f : half);
        const int hi = static_cast<int>(left ? half : half + 10.0f);
        // With a width of 32, half is 16: a left ghost gets an x from 6 to 16 and a right one from
        // 16 to 26. The + 1 lets hi itself be drawn and keeps the divisor above zero.
        const int x =
            lo + static_cast<int>(random.next() % static_cast<std::uint32_t>(hi - lo + 1));
        eng::Sprite* ghost = eng::Sprite::createWithSpriteFrameName("main_ghost_face.png");
        if (ghost) {
            ghost->setFlippedX(static_cast<float>(x) < half);
            ghost->setPosition(static_cast<float>(x), kGhostRowHeights[row]);
            addChild(ghost, i + 1, i + 1);
            ghost->runAction(blink());
            ghosts_.push_back(ghost);
        }
        // The side changes even when no ghost could be made.
        left = !left;
    }
}

// The ghost-plant scare: the plant's ghosts fly from their places among its leaves to the
// matching spot of the whole screen, growing huge and fading.

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/actors/PlantSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/services/GameViewHelper.h"

namespace {
constexpr float kGhostFade = 1.2f;
constexpr float kGhostFlight = 0.85f;
constexpr float kGhostGrowth = 0.75f;
constexpr float kGhostScale = 30.0f;
}  // namespace

float CutInLayer::showGhost(PlantSprite* plant) {
    playRandomScream();
    if (!plant)
        return kGhostFade;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float banner = GameViewHelper::getAdHeight();
    const float usableHeight = win.height - 2.0f * banner;
    const eng::Size plantSize = plant->getContentSize();
    // A copy: the plant forgets its ghosts below.
    const std::vector<eng::Sprite*> ghosts = plant->getGhosts();
    for (eng::Sprite* ghost : ghosts) {
        const eng::Vec2 at = ghost->getPosition();
        const eng::Vec2 onScreen{
            plantSize.width > 0.0f ? at.x * win.width / plantSize.width : 0.0f,
            banner + (plantSize.height > 0.0f ? at.y * usableHeight / plantSize.height : 0.0f)};
        const eng::Vec2 target = plant->getWorldToNodeTransform().apply(onScreen);
        ghost->setOpacity(255);
        ghost->stopAllActions();
        ghost->runAction(eng::Spawn::create(eng::FadeOut::create(kGhostFade),
                                            eng::MoveTo::create(kGhostFlight, target),
                                            eng::ScaleTo::create(kGhostGrowth, kGhostScale)));
    }
    plant->removeAllGhost();
    return kGhostFade;
}

// The game layer's answers to the player and the world: heads-up icons, zooms, scares and
// the two ends of an attempt.

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/screens/CutInLayer.h"
#include "game/screens/StageManager.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"

namespace {
// Sprite frame shown over the stage when the finish door opens. The name must exist among the
// loaded frames; if it does not, the attempt still ends on time, only without the picture.
constexpr const char* kStageClearFrame = "main_effect_stageclear.png";
constexpr float kStageClearFadeIn = 0.4f;
// Counted from the door opening, not from the end of the fade. With a 0.4 s fade-in the picture
// therefore stands at full strength for about 1.0 s before the attempt ends.
constexpr float kStageClearToEnd = 1.4f;
// Highest number used in an item icon's frame name; larger quantities share this icon.
constexpr int kMaxItemIcon = 3;
}  // namespace

// --- heads-up icons -----------------------------------------------------------------------

std::string GameLayer::keyIconFrameName() const {
    // Without a world nothing is required, and without a player or key component nothing is held,
    // so the icon can be asked for while the layer is only partly built.
    const int required = world_ ? world_->getKeyRequire() : 0;
    const int held =
        player_ && player_->getItemKey() ? player_->getItemKey()->getCurrentQuantity() : 0;
    // The first icon means keys are still missing. With 2 required, holding 1 gives
    // main_frame_key_1.png and holding 2 gives main_frame_key_2.png; a stage that requires 0 shows
    // the second from the start.
    return required >= 1 && held < required ? "main_frame_key_1.png" : "main_frame_key_2.png";
}

std::string GameLayer::itemIconFrameName() const {
    const int held =
        player_ && player_->getItemPower() ? player_->getItemPower()->getCurrentQuantity() : 0;
    char name[40];
    // Holding 5 gives min(5, 3) = 3 and so main_frame_item_3.png. Raising the cap needs a matching
    // frame for every new number.
    std::snprintf(name, sizeof name, "main_frame_item_%d.png", std::min(held, kMaxItemIcon));
    return name;
}

// The sprite belongs to the scene, so the layer has to reach it through getGameScene. Nothing
// happens while the scene or its icon is absent; the icon is recomputed from the current
// quantities, so extra calls do no harm.
void GameLayer::refreshKeyIcon() {
    GameScene* scene = getGameScene();
    if (scene && scene->getKeyCountSprite())
        scene->getKeyCountSprite()->setSpriteFrame(keyIconFrameName());
}

void GameLayer::refreshItemIcon() {
    GameScene* scene = getGameScene();
    if (scene && scene->getItemCountSprite())
        scene->getItemCountSprite()->setSpriteFrame(itemIconFrameName());
}

void GameLayer::playerDidUseItemPower() {
    refreshItemIcon();
}

void GameLayer::playerDidCollectItemPower() {
    refreshItemIcon();
    SoundManager::getInstance()->playSound("SE_GetItem.mp3");
}

void GameLayer::playerDidCollectItemKey() {
    refreshKeyIcon();
}

// Grants one power item, capped at the component's maximum: 1 of 3 becomes 2, while 3 of 3 stays
// 3. The delegate gets the ordinary pickup report in both cases, so the bonus takes the same route
// as an item found in the world.
void GameLayer::chanceTime() {
    if (!player_ || !player_->getItemPower())
        return;
    ItemComponent* power = player_->getItemPower();
    power->setCurrentQuantity(std::min(power->getCurrentQuantity() + 1, power->getMaxQuantity()));
    if (player_->getDelegate())
        player_->getDelegate()->playerDidCollectItemPower();
}

// --- zooms and scares ---------------------------------------------------------------------

void GameLayer::zoomContainerAbout(const eng::Vec2& focus, eng::FiniteTimeAction* sequence) {
    if (!world_ || !container_ || !sequence)
        return;
    // The focus arrives in the world node's own coordinates, so it must be converted before it can
    // be compared with the window.
    const eng::Vec2 s = world_->getNodeToWorldTransform().apply(focus);
    // Anchor and position are set to the same screen point, which makes that point the fixed
    // centre of the scaling. In a window 480 wide, a focus at x = 120 gives an anchor of 0.25.
    // Setting only one of the two would shift the picture.
    container_->setAnchorPoint(eng::Vec2(s.x / windowSize_.x, s.y / windowSize_.y));
    container_->setPosition(s);
    container_->runAction(sequence);
}

void GameLayer::playerWillBeginHitEnemyAttack() {
    if (!player_)
        return;
    // Half a second in to triple size, half a second held and half a second back, 1.5 s in total.
    // The last step must return to 1.0, as nothing else here restores the scale.
    zoomContainerAbout(
        player_->getPosition(),
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 3.0f), eng::DelayTime::create(0.5f),
                              eng::ScaleTo::create(0.5f, 1.0f)));
}

// Returns only the time of the zoom-in, not of the hold or the way back, and returns it even when
// there is no player to zoom on. A null locker is timed as type 0.
float GameLayer::shouldZoomInWhenOpenLocker(LockerSprite* locker) {
    // Nothing in the world asks for this zoom today; it stays ready for a script that does.
    const float hold = lockerZoomHold(locker ? static_cast<int>(locker->getLockerType()) : 0);
    if (player_)
        zoomContainerAbout(player_->getPosition(),
                           eng::Sequence::create(eng::DelayTime::create(0.0f),
                                                 eng::ScaleTo::create(kLockerZoomIn, 2.5f),
                                                 eng::DelayTime::create(hold),
                                                 eng::ScaleTo::create(kLockerZoomIn, 1.0f)));
    return kLockerZoomIn;
}

float GameLayer::lockerZoomHold(int lockerType) {
    switch (lockerType) {
        case 0:
            return 2.0f;
        case 1:
            return 2.2f;
        default:
            return 3.5f;
    }
}

// Waits out the cut-in, then zooms in, holds and zooms out, which takes 0.4 + 0.3 + 0.4 = 1.1 s.
// The enemies resume in the sequence's last step, so stopping the container's actions early would
// leave them paused.
float GameLayer::zoomForScare(const eng::Vec2& focus, float cutIn) {
    zoomContainerAbout(focus, eng::Sequence::create(
                                  eng::DelayTime::create(cutIn), eng::ScaleTo::create(0.4f, 2.5f),
                                  eng::DelayTime::create(0.3f), eng::ScaleTo::create(0.4f, 1.0f),
                                  eng::CallFunc::create([this] {
                                      if (world_)
                                          world_->resumeAllEnemy();
                                  })));
    return cutIn + kScareZoomLength;
}

CutInLayer* GameLayer::getCutInLayer() const {
    GameScene* scene = getGameScene();
    return scene ? scene->getCutInLayer() : nullptr;
}

// Chooses the scare from the first enemy in the list and returns a duration in seconds for the
// caller. An empty list resumes the enemies and plays the very short cut-in.
float GameLayer::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    CutInLayer* cutIn = getCutInLayer();
    if (enemies.empty()) {
        if (world_)
            world_->resumeAllEnemy();
        return cutIn ? cutIn->showMob_SuperFast(true) : 0.0f;
    }
    const EnemySprite* lead = enemies.front();
    const int type = lead->getType();
    // Type 0 gets a cut-in alone: no zoom, and the enemies are not paused here.
    if (type == 0)
        return cutIn ? cutIn->showMob(false) : 0.0f;
    eng::Vec2 focus = player_ ? player_->getPosition() : lead->getPosition();
    // For types 1 and 2 the camera aims halfway between the two: a player at x = 100 and an enemy
    // at x = 200 give 150. Other types centre on the player, or on the enemy if there is no
    // player.
    if (player_ && (type == 1 || type == 2))
        focus = (player_->getPosition() + lead->getPosition()) * 0.5f;
    float shown = 0.0f;
    // Type 1 has no cut-in, so shown stays 0 and its zoom begins without a wait.
    if (cutIn && (type == 2 || type == 3))
        shown = cutIn->showEnemy(type);
    // Pairs with the resumeAllEnemy at the end of zoomForScare's sequence.
    if (world_)
        world_->pauseAllEnemy();
    return zoomForScare(focus, shown);
}

void GameLayer::playerShouldScareGhost(PlantSprite* plant) {
    if (CutInLayer* cutIn = getCutInLayer())
        cutIn->showGhost(plant);
}

// --- ends of the attempt ------------------------------------------------------------------

void GameLayer::playerDidOpenFinishDoor() {
    // Play stops before the picture appears, so nothing scheduled on this layer can change the
    // outcome during the wait. The wait itself is an action started after this, so it is not among
    // the callbacks removed.
    unscheduleUpdate();
    unscheduleAllCallbacks();
    StageManager::unlockNextStage(stage_);
    if (eng::Sprite* clear = eng::Sprite::createWithSpriteFrameName(kStageClearFrame)) {
        clear->setPosition(windowSize_.x * 0.5f, windowSize_.y * 0.6f);
        clear->setOpacity(0);
        addChild(clear, kStageClearTag, kStageClearTag);
        clear->runAction(eng::FadeIn::create(kStageClearFadeIn));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(kStageClearToEnd),
                                    eng::CallFunc::create([this] { gameEnd(true); })));
}

// Shared by both kinds of death. The player's position is converted out of the world node's space
// first, because the scene places the effect among its own children.
void GameLayer::endAfterDeath() {
    if (GameScene* scene = getGameScene(); scene && player_ && world_)
        scene->createExplosion(world_->getNodeToParentTransform().apply(player_->getPosition()));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.0f),
                                    eng::CallFunc::create([this] { gameEnd(false); })));
}

void GameLayer::playerDidDieByAttack() {
    endAfterDeath();
}

void GameLayer::playerDidFallIntoMouth(MouthSprite*) {
    endAfterDeath();
}

// Last step of both outcomes. A clear has already stopped the layer's callbacks at the door, but a
// death arrives with them still scheduled, so they are stopped here before the scene is told.
void GameLayer::gameEnd(bool clear) {
    unscheduleUpdate();
    unschedule(kUpdateLogicKey);
    if (GameScene* scene = getGameScene())
        scene->gameEnd(clear);
    SoundManager::getInstance()->playSound(clear ? "SE_Clear.mp3" : "SE_GameOver.mp3");
}

/*
 * Builds the node tree of a stage, then drives an attempt from input and timers. init leaves the
 * world paused; gameStart resumes it and waits out beginOfGame; openingEnded then sets isPlaying_,
 * starts the world and schedules updateLogic. Joystick vectors and item presses are dropped until
 * isPlaying_ is set, and after that the world decides whether they take effect. The camera moves
 * the world node inside its container, which leaves the container's own scale and position free
 * for zooms.
 */
#include "game/play/GameLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/TerrainSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/play/GameScene.h"
#include "game/play/InputLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/SoundManager.h"
#include "game/services/VisibleRect.h"
#include "game/world/GameWorldNode.h"

namespace {
constexpr const char* kItemButtonFrame = "main_btn_item.png";
}

// Construction precedes init, so these calls are done before the world and its actors are built.
GameLayer::GameLayer() {
    PlayerSprite::makeAnimation();
    EnemySprite::makeAnimation();
    ItemSprite::makeAnimation();
    GoalSprite::makeAnimation();
    CollisableSprite::makeAnimation();
    TerrainSprite::makeAnimation();
}

// A missing input layer or container fails init, while a missing player or joystick does not,
// hence the null checks on both elsewhere.
bool GameLayer::init(int stage) {
    if (!eng::Node::init())
        return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    windowSize_ = {win.width, win.height};
    screenCentre_ = windowSize_ * 0.5f;
    stage_ = stage;

    InputLayer* input = InputLayer::create();
    if (!input)
        return false;
    addChild(input, kInputLayerTag, kInputLayerTag);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);

    container_ = GameContainerLayer::create(this, stage);
    if (!container_)
        return false;
    container_->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    container_->setPosition(0.0f, 0.0f);
    addChild(container_, kContainerTag, kContainerTag);
    world_ = container_->getGameWorld();
    world_->pause();
    world_->setDelegate(this);
    // Covers the window exactly and scales about its centre.
    container_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    container_->setPosition(screenCentre_);

    player_ = world_->getPlayerSprite();
    if (player_)
        player_->setDelegate(this);

    const eng::Size worldSize = world_->getContentSize();
    setupWorld(eng::Rect(0.0f, 0.0f, worldSize.width, worldSize.height));
    // The player gets its own position back: what counts is the stay and the first camera
    // placement, made before any update runs.
    if (player_)
        setupGameWithPlayerPosition(player_->getPosition());

    isPlaying_ = false;
    initController(this);
    return true;
}

// This and the next two getters search by tag on each call, so callers must expect null, as before
// initController has added the controls.
InputLayer* GameLayer::getInputLayer() const {
    return getChildByTag<InputLayer>(kInputLayerTag);
}

JoyStickLayer* GameLayer::getJoyStick() const {
    return getChildByTag<JoyStickLayer>(kJoyStickTag);
}

eng::Sprite* GameLayer::getButtonItem() const {
    return getChildByTag<eng::Sprite>(kItemButtonTag);
}

GameScene* GameLayer::getGameScene() const {
    return dynamic_cast<GameScene*>(getParent());
}

// --- camera -------------------------------------------------------------------------------

void GameLayer::setupWorld(const eng::Rect& rect) {
    worldRect_ = rect;
    // For a window 480 wide and a world 1000 wide starting at 0, x runs from 480 - 1000 = -520
    // (right edges meet) to 0 (left edges meet). A world 300 wide gives 180 and 0, which cross, so
    // both become 90 and leave 90 free on each side.
    minX_ = windowSize_.x - (rect.origin.x + rect.size.width);
    maxX_ = -rect.origin.x;
    minY_ = windowSize_.y - (rect.origin.y + rect.size.height);
    maxY_ = -rect.origin.y;
    // A world smaller than the window stays centred on that axis.
    if (maxX_ < minX_)
        minX_ = maxX_ = (minX_ + maxX_) * 0.5f;
    if (maxY_ < minY_)
        minY_ = maxY_ = (minY_ + maxY_) * 0.5f;
}

void GameLayer::updateWorldPosToPosition(const eng::Vec2& position) {
    if (!world_)
        return;
    // The world offset that brings the point to the screen centre. With the centre at 240 and
    // bounds -520 to 0, a point at 100 asks for 140 and gets 0, and one at 900 asks for -660 and
    // gets -520.
    const eng::Vec2 d = screenCentre_ - position;
    // std::clamp requires a low bound no greater than the high one; the min and max guarantee that
    // whatever the order of the fields.
    const float x = std::clamp(d.x, std::min(minX_, maxX_), std::max(minX_, maxX_));
    const float y = std::clamp(d.y, std::min(minY_, maxY_), std::max(minY_, maxY_));
    world_->setPosition(x, y);
}

void GameLayer::setupGameWithPlayerPosition(const eng::Vec2& position) {
    if (!player_)
        return;
    player_->setPosition(position);
    player_->stay(true);
    updateWorldPosToPosition(position);
}

// Scheduled by gameStart, not openingEnded, so the camera already follows the player during the
// opening.
void GameLayer::update(float dt) {
    eng::Node::update(dt);
    if (player_)
        updateWorldPosToPosition(player_->getPosition());
}

// --- controller ---------------------------------------------------------------------------

void GameLayer::initController(GameLayer* delegateOwner) {
    JoyStickLayer* joystick = JoyStickLayer::create();
    // Without a joystick the item button is not made either, since its height on screen comes from
    // the joystick's.
    if (!joystick)
        return;
    // With 50 of ad height and a stick 100 high this is 50 + 20 + 50 = 120; the button shares the
    // value, so the two line up.
    const float joystickY =
        GameViewHelper::getAdHeight() + 20.0f + 0.5f * joystick->getJoyStickSize().height;
    joystick->setPosition(VisibleRect::center().x, joystickY);
    addChild(joystick, kJoyStickTag, kJoyStickTag);
    joystick->setDelegate(delegateOwner);
    joystick->setTouchEnabled(true);

    if (eng::Sprite* button = eng::Sprite::createWithSpriteFrameName(kItemButtonFrame)) {
        button->setPosition(0.5f * button->getContentSize().width + 20.0f, joystickY);
        addChild(button, kItemButtonTag, kItemButtonTag);
    }
}

// --- flow ---------------------------------------------------------------------------------

void GameLayer::onEnter() {
    eng::Node::onEnter();
    // Must come after the base call, which resumes the world again.
    if (holdWorld_ && world_)
        world_->pause();
    refreshKeyIcon();
    refreshItemIcon();
}

void GameLayer::onExit() {
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    eng::Node::onExit();
}

void GameLayer::gameStart() {
    scheduleUpdate();
    // The interval counts from here, so the opening's seconds are part of the first one.
    schedule([this](float dt) { updateSound(dt); }, kScareSoundInterval, kUpdateSoundKey);
    holdWorld_ = false;
    if (world_)
        world_->resume();
    // Asked after the world is resumed, so an override of beginOfGame finds it running. An answer
    // of 2.5 keeps input ignored for 2.5 seconds.
    const float opening = beginOfGame();
    runAction(eng::Sequence::create(eng::DelayTime::create(opening),
                                    eng::CallFunc::create([this] { openingEnded(); })));
}

void GameLayer::openingEnded() {
    isPlaying_ = true;
    if (!world_)
        return;
    world_->startWorld(this);
    schedule([this](float dt) { updateLogic(dt); }, kUpdateLogicKey);
    if (player_ && player_->getEntity()) {
        const eng::Size stick = getJoyStick() ? getJoyStick()->getJoyStickSize() : eng::Size{};
        // Uses the same factor of 2 that changeVelocity applies to the joystick's vector: a stick
        // of 100 by 80 gives a limit of 200.
        player_->getEntity()->setMaxSpeed(2.0f * std::max(stick.width, stick.height));
    }
    if (!world_->canUseItem()) {
        if (eng::Sprite* button = getButtonItem())
            button->setColor(eng::Color3B::GRAY);
    }
}

void GameLayer::updateLogic(float dt) {
    if (world_)
        world_->updateCall(dt);
    refreshItemButtonTint();
}

void GameLayer::refreshItemButtonTint() {
    // Every frame, not only when a finger is lifted: a key or a stick lifts none.
    eng::Sprite* button = getButtonItem();
    if (button && world_ && isPlaying_)
        button->setColor(world_->canUseItem() ? eng::Color3B::WHITE : eng::Color3B::GRAY);
}

void GameLayer::updateSound(float) {
    const bool odd = (eng::Random::shared().next() & 1u) != 0;
    SoundManager::getInstance()->playSound(odd ? "SE_Ghost.mp3" : "SE_Scream.mp3");
}

// --- movement and the item button ---------------------------------------------------------

void GameLayer::changeVelocity(const eng::Vec2& velocity) {
    if (!isPlaying_ || !player_ || !world_)
        return;
    eng::Vec2 v = velocity * 2.0f;
    MoveEntity* agent = player_->getEntity();
    const PlayerSprite::Status status = player_->getStatus();
    // In any other status the input is dropped and leftover speed is cleared; once the velocity is
    // zero, further calls change nothing.
    if (status != PlayerSprite::StatusStay && status != PlayerSprite::StatusWalk) {
        if (agent && !agent->getVelocity().isZero()) {
            agent->setVeloc(eng::Vec2::ZERO, true);
            agent->updateMatrix();
        }
        return;
    }
    // A vector of (30, 0) with a speed effect of 1.5 becomes (90, 0), and that final value is what
    // the world judges.
    v = v * player_->getSpeedEffect();
    if (!world_->processPlayerMove(v)) {
        player_->stay(false);
    } else if (agent) {
        agent->setVeloc(v, true);
        agent->updateMatrix();
    }
}

void GameLayer::touchBegan(const eng::Vec2& position) {
    if (!isPlaying_ || !world_)
        return;
    eng::Sprite* button = getButtonItem();
    // Comparing squares avoids a root. An offset of (36, 48) gives exactly 3600 and misses, while
    // (35, 48) gives 3529 and hits. The touch must be in this layer's coordinates, like the
    // button's position.
    if (!button || position.distanceSquared(button->getPosition()) >= kItemButtonRangeSQ)
        return;
    itemButtonPressed();
}

void GameLayer::itemButtonPressed() {
    if (!isPlaying_ || !world_)
        return;
    // Greyed before the world is asked, so a press shows even when nothing can be used; the next
    // updateLogic restores white if an item is still usable.
    if (eng::Sprite* button = getButtonItem())
        button->setColor(eng::Color3B::GRAY);
    if (world_->canUseItem())
        world_->useItem();
}

void GameLayer::touchEnded(const eng::Vec2&) {
    // Not tied to isPlaying_, unlike the tint below: a lifted finger also halts the player before
    // play starts.
    if (player_)
        player_->stay(true);
    if (isPlaying_ && world_ && world_->canUseItem()) {
        if (eng::Sprite* button = getButtonItem())
            button->setColor(eng::Color3B::WHITE);
    }
}

// --- debugging ----------------------------------------------------------------------------

void GameLayer::showDebugView(const eng::Rect& rect, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue, std::uint8_t alpha, int tag) {
    showDebugView(rect, eng::Color4B{red, green, blue, alpha}, tag);
}

void GameLayer::showDebugView(const eng::Rect& rect, const eng::Color4B& color, int tag) {
    // A repeated call replaces the earlier view. The tag must therefore differ from the ChildTag
    // values: 2 would remove the container.
    removeChildByTag(tag, true);
    eng::LayerColor* view = eng::LayerColor::create(color, rect.size.width, rect.size.height);
    view->setPosition(rect.origin);
    addChild(view, tag, tag);
}

void GameLayer::nodeRemoveFromParentAndCleanup(eng::Node* node) {
    if (node)
        node->removeFromParentAndCleanup(true);
}

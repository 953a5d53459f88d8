/*
 * Builds the screen around a stage's game layer and moves an attempt from the tap prompt through
 * play, pause and return to the title. Initialisation lays out the display and adds the game
 * layer, then an action puts up the tap prompt. gameStart clears that prompt and moves on to the
 * chance time, while startPlay sets the layer going. Two flags, isGameStart_ and isGameOver_,
 * decide whether updates and key presses count. Pausing halts the director and switches the
 * controls off, so every way out of the pause has to resume the director.
 */
#include "game/play/GameScene.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSceneCode.h"
#include "game/app/SceneSwitching.h"
#include "game/play/GameLayer.h"
#include "game/play/InputLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/play/effects/EffectDieSprite.h"
#include "game/play/effects/EffectHitSprite.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/CaptionLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/PlaySceneFactory.h"
#include "game/screens/TitleLayer.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/SoundManager.h"
#include "game/stages/StageLayers.h"
#include "host/bridge/NativeInterface.h"

namespace {
constexpr const char* kScoreFont = "fonts/main_font_stage-export.fnt";
constexpr const char* kGameMusic = "BGM_InGame.mp3";
constexpr const char* kButtonSound = "SE_Button.mp3";

eng::Vec2 windowSize() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    return {win.width, win.height};
}
}  // namespace

// Returns an autoreleased scene that the caller must retain or hand to the director. A scene that
// fails to initialise is deleted directly, which is only correct because autorelease has not been
// called on it yet.
GameScene* GameScene::createWithGameMode(GameMode mode, int stage, bool showHelp) {
    GameScene* scene = new GameScene();
    if (!scene->initWithGameMode(mode, stage, showHelp)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Must run before the front end asks for a play scene. The hook passes on the null of a failed
// build, so its callers have to check for it.
void GameScene::registerAsPlaySceneFactory() {
    PlaySceneFactory::setFactory([](GameMode mode, int stage, bool showHelp) -> eng::Scene* {
        return GameScene::sceneWithGameMode(mode, stage, showHelp);
    });
}

GameScene::GameScene() {
    // The callback captures this, so the listener must not outlive the scene; the handle is kept
    // for the destructor to remove it.
    chanceTimeListener_ = eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        host::kChanceTimeEvent, [this](eng::EventCustom* event) { eventListener(event); });
}

GameScene::~GameScene() {
    // The scene may be destroyed after the director during shutdown, when there is no dispatcher
    // left to remove the listener from.
    if (eng::Director::hasInstance())
        eng::Director::getInstance().getEventDispatcher().removeEventListener(
            chanceTimeListener_.get());
}

bool GameScene::initWithGameMode(GameMode mode, int stage, bool showHelp) {
    if (!eng::Scene::init())
        return false;
    gameMode_ = mode;
    stage_ = stage;
    score_ = 0;
    isGameStart_ = false;
    isGameOver_ = false;
    const eng::Vec2 win = windowSize();

    // Fallback layout box: an empty rectangle at the corner where the frame would hang. The label,
    // pause button and icons are all placed from this box, so they keep usable positions even if
    // the frame sprite is missing.
    eng::Rect scoreBox(win.x - 10.0f, win.y - 5.0f, 0.0f, 0.0f);
    if (eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("main_frame_score.png")) {
        frame->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
        frame->setPosition(win.x - 10.0f, win.y - 5.0f);
        addChild(frame, kScoreFrameTag, kScoreFrameTag);
        scoreBox = frame->getBoundingBox();
    }

    char text[32];
    // Pads to two digits: stage 3 reads STAGE 03 and stage 12 reads STAGE 12.
    std::snprintf(text, sizeof text, "STAGE %02d", stage);
    if (eng::Label* label = eng::Label::createWithBMFont(kScoreFont, text)) {
        label->setScale(1.1f);
        label->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        label->setPosition(scoreBox.getMidX(), scoreBox.getMidY());
        addChild(label, kScoreLabelTag, kScoreLabelTag);
    }

    float pauseRight = 30.0f;
    eng::MenuItem* pauseItem = ButtonFactory::createFrameButton(
        "main_frame_pause.png", [this](eng::Ref* sender) { pauseTouched(sender); });
    // A menu is added even without its button, because the menu's enabled flag also tells
    // keyUpdate whether the controls are on.
    eng::Menu* pauseMenu = pauseItem ? eng::Menu::create(pauseItem) : eng::Menu::create();
    pauseMenu->setPosition(30.0f, scoreBox.getMidY());
    // Stays off until startPlay, so the attempt cannot be paused from behind the tap prompt.
    pauseMenu->setEnabled(false);
    addChild(pauseMenu, kPauseMenuTag, kPauseMenuTag);
    // The button's box is in the menu's coordinates and is converted to the scene's, so the key
    // icon can sit 7 points to the right of the button's real edge.
    if (pauseItem)
        pauseRight =
            pauseMenu->getNodeToParentTransform().apply(pauseItem->getBoundingBox()).getMaxX();

    // Both count icons carry the same tag, so a lookup by tag could not tell them apart. That is
    // why they are kept in members, which stay null if a frame is missing.
    itemCountSprite_ = eng::Sprite::createWithSpriteFrameName("main_frame_item_0.png");
    if (itemCountSprite_) {
        itemCountSprite_->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        itemCountSprite_->setPosition(scoreBox.getMinX() - 5.0f, scoreBox.getMidY());
        addChild(itemCountSprite_, kCountSpriteTag, kCountSpriteTag);
    }
    keyCountSprite_ = eng::Sprite::createWithSpriteFrameName("main_frame_key_1.png");
    if (keyCountSprite_) {
        keyCountSprite_->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        keyCountSprite_->setPosition(pauseRight + 7.0f, scoreBox.getMidY());
        addChild(keyCountSprite_, kCountSpriteTag, kCountSpriteTag);
    }

    // Without a game layer there is no attempt: the failure makes createWithGameMode delete the
    // half-built scene and return null.
    GameLayer* layer = stage_layers::createStageLayer(stage);
    if (!layer)
        return false;
    addChild(layer, kGameLayerTag, kGameLayerTag);

    // showHelp is captured by value, since the callback may run after this function has returned
    // and its parameter is gone.
    runAction(
        eng::Sequence::create(eng::CallFunc::create([this, showHelp] { gameTapStart(showHelp); })));
    // Scheduled here and not in startPlay because it also handles the key press that answers the
    // tap prompt, before play has begun.
    schedule([this](float dt) { keyUpdate(dt); }, 0.0f, "GameScene.keyUpdate");
    cutInLayer_ = CutInLayer::create();
    if (cutInLayer_)
        addChild(cutInLayer_, kCutInLayerTag, kCutInLayerTag);
    if (CaptionLayer* captions = CaptionLayer::create())
        addChild(captions, kCutInLayerTag, kCaptionLayerTag);
    return true;
}

// --- parts --------------------------------------------------------------------------------

GameLayer* GameScene::getGameLayer() const {
    // Looked up by tag on each call, so it gives null until initialisation has added the layer.
    // The joystick and input getters go through it and return null in the same case.
    return getChildByTag<GameLayer>(kGameLayerTag);
}

JoyStickLayer* GameScene::getJoyStickLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getJoyStick() : nullptr;
}

InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}

eng::Label* GameScene::getScoreLabel() const {
    return getChildByTag<eng::Label>(kScoreLabelTag);
}

eng::Menu* GameScene::getPauseMenu() const {
    return getChildByTag<eng::Menu>(kPauseMenuTag);
}

// Accepts null, so the result of a tag lookup can be passed straight in.
void GameScene::nodeRemoveFromParent(eng::Node* node) {
    if (node)
        node->removeFromParentAndCleanup(true);
}

// Switches the pause button, touch input and joystick together, skipping whichever is absent.
// pauseGame and restartTouched rely on it as a pair; a new play control belongs here too, or it
// would stay live under the pause overlay.
void GameScene::setPlayControlsEnabled(bool enabled) {
    if (eng::Menu* menu = getPauseMenu())
        menu->setEnabled(enabled);
    if (InputLayer* input = getInputLayer())
        input->setTouchEnabled(enabled);
    if (JoyStickLayer* joystick = getJoyStickLayer())
        joystick->setTouchEnabled(enabled);
}

// --- start --------------------------------------------------------------------------------

void GameScene::onEnter() {
    eng::Scene::onEnter();
    onSceneEnter(GameSceneCode::Game);
    SoundManager::getInstance()->playBackgroundMusic(kGameMusic, true);
}

// Puts up the shade, the help picture and the blinking prompt. The help sprite is created even
// when it is to stay hidden, because its top edge also sets the height of the prompt.
void GameScene::gameTapStart(bool showHelp) {
    const eng::Vec2 centre = windowSize() * 0.5f;
    const float scale =
        eng::Director::getInstance().getTargetPlatform() == eng::TargetPlatform::IPad ? 0.9f : 1.0f;
    addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 128}), kTapShadeTag, kTapShadeTag);

    float top = centre.y;
    if (eng::Sprite* help = eng::Sprite::createWithSpriteFrameName("help_help.png")) {
        help->setPosition(centre);
        help->setScale(scale);
        help->setVisible(showHelp);
        addChild(help, kHelpTag, kHelpTag);
        // Read after position and scale are set, as both change the box. With the centre at 160
        // and a picture 200 high, the top is 260 at full scale and 250 at the iPad's 0.9.
        top = help->getBoundingBox().getMaxY();
    }
    if (eng::Sprite* tap = eng::Sprite::createWithSpriteFrameName("main_taptostart.png")) {
        tap->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        // With help visible the prompt stands on the picture's top edge. With help hidden it drops
        // to three quarters of that height, so a top of 260 puts it at 195.
        tap->setPosition(centre.x, showHelp ? top : top * 0.75f);
        tap->setScale(scale);
        addChild(tap, kTapToStartTag, kTapToStartTag);
        // One blink lasts 0.5 + 1.0 + 0.5 + 1.0 = 3 s and repeats until gameStart removes the
        // sprite.
        tap->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeIn::create(0.5f), eng::DelayTime::create(1.0f),
                                  eng::FadeOut::create(0.5f), eng::DelayTime::create(1.0f))));
    }
}

// Removing the prompt also ends keyUpdate's tap handling, which looks for that child. Play does
// not begin here: isGameStart_ stays false until startPlay.
void GameScene::gameStart() {
    for (int tag : {kTapToStartTag, kHelpTag, kTapShadeTag})
        nodeRemoveFromParent(getChildByTag(tag));
    createChanceTime();
}

// Begins play proper. The schedule names matter: titleTouched cancels the first by the same
// string, so the two must be changed together.
void GameScene::startPlay() {
    schedule([this](float dt) { update(dt); }, kBookkeepingInterval, "GameScene.update");
    schedule([this](float dt) { clockUpdate(dt); }, kBookkeepingInterval, "GameScene.clockUpdate");
    if (GameLayer* layer = getGameLayer())
        layer->gameStart();
    if (eng::Menu* menu = getPauseMenu())
        menu->setEnabled(true);
    // Opens the gates in update, addScore and keyUpdate, which all ignore their input until this
    // is set.
    isGameStart_ = true;
}

void GameScene::update(float dt) {
    // Holds back the base scene's update before play starts and after the attempt ends.
    if (isGameStart_ && !isGameOver_)
        eng::Scene::update(dt);
}

void GameScene::clockUpdate(float) {
    // Reads the end flag only; the clock of the attempt has no other work.
    (void)isGameOver_;
}

void GameScene::keyUpdate(float) {
    const eng::VirtualInput& keys = eng::VirtualInput::shared();
    // The prompt's presence marks the waiting state. The press is handed to the input layer, so
    // that keyboard and finger share one way of starting.
    if (keys.tapPressed && getChildByTag(kTapToStartTag)) {
        if (InputLayer* input = getInputLayer())
            input->startGameOnFirstLift();
    }
    // Only where a finger could press the button: in play, with the controls on.
    eng::Menu* pauseMenu = getPauseMenu();
    // An open pause overlay has the menu disabled, so pressing pause again does nothing. If pause
    // and light are pressed in the same frame, pause wins and the light press is dropped.
    if (keys.pausePressed && isGameStart_ && !isGameOver_ && pauseMenu && pauseMenu->isEnabled())
        pauseTouched(pauseMenu);
    else if (keys.lightPressed && isGameStart_ && !isGameOver_ && pauseMenu &&
             pauseMenu->isEnabled()) {
        if (GameLayer* layer = getGameLayer())
            layer->itemButtonPressed();
    }
}

// --- pause --------------------------------------------------------------------------------

void GameScene::pauseTouched(eng::Ref*) {
    pauseGame(false);
}

// May be called again while paused: the overlay already there is kept, and the new flag then has
// no effect. Controls, director and music are halted in any case.
void GameScene::pauseGame(bool flag) {
    onSceneEnter(GameSceneCode::Pause);
    if (!getChildByTag(kPauseLayerTag)) {
        if (PauseLayer* pause = PauseLayer::create(this, flag))
            addChild(pause, kPauseLayerTag, kPauseLayerTag);
    }
    setPlayControlsEnabled(false);
    eng::Director::getInstance().pause();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

// Undoes the three halts of pauseGame: director, music and controls. The overlay is not removed
// here, and pauseGame adds a new one only once the old one is gone.
void GameScene::restartTouched(eng::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    eng::Director::getInstance().resume();
    SoundManager::getInstance()->resumeBackgroundMusic();
    setPlayControlsEnabled(true);
}

void GameScene::titleTouched(eng::Ref* sender) {
    // Disabling the pressed item keeps a second tap from starting another scene change during the
    // fade. The cast gives null for a sender that is not a menu item, and the step is then
    // skipped.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    SoundManager::getInstance()->playSound(kButtonSound);
    stopAllActions();
    unschedule("GameScene.update");
    // Set before the director resumes, so that updates and keys stay ignored while this scene
    // fades out.
    isGameOver_ = true;
    // The title must run: the scheduler is still halted from the pause.
    eng::Director::getInstance().resume();
    SceneSwitching::replaceScene(TitleLayer::scene(), SceneSwitching::kButtonFadeSeconds);
}

void GameScene::moreAppsTouched(eng::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    launchWebView("tavoro_appinfo");
    reportFlurryWithEvent("P_TAVORO_APPS");
}

// --- scores and effects -------------------------------------------------------------------

void GameScene::showScoreText() {
    char text[48];
    std::snprintf(text, sizeof text, "%lld%s", score_, "STAGE");
    if (eng::Label* label = getScoreLabel())
        label->setString(text);
}

// Adds to the running score and is ignored before play starts, whereas updateScore has no such
// check.
void GameScene::addScore(long long n) {
    if (!isGameStart_)
        return;
    score_ += n;
    showScoreText();
}

// Only ever raises the score: with 500 on record, 500 or less changes nothing and 700 replaces it.
void GameScene::updateScore(long long n) {
    if (n <= score_)
        return;
    score_ = n;
    showScoreText();
}

// Plays two effects: one always at the centre of the window, the other, at 2.5 times its size, at
// the given position. The position must be in the scene's coordinates, because both are added as
// its children.
void GameScene::createExplosion(const eng::Vec2& position) {
    if (EffectDieSprite* die = EffectDieSprite::create()) {
        die->setPosition(windowSize() * 0.5f);
        addChild(die, kDieEffectTag, kDieEffectTag);
    }
    if (EffectHitSprite* hit = EffectHitSprite::create()) {
        hit->setPosition(position);
        hit->setScale(2.5f);
        addChild(hit, kHitEffectTag, kHitEffectTag);
    }
}

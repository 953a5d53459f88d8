// The play scene's chance-time offer, the end of an attempt and the best-score tables.

#include "engine/actions/Actions.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/SceneSwitching.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/play/InputLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/screens/BestScores.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/ClearGameLayer.h"
#include "game/screens/ClearLayer.h"
#include "game/screens/ModalLayer.h"
#include "game/screens/StageManager.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/SoundManager.h"
#include "host/bridge/NativeInterface.h"

namespace {
// The layer, its button and its joystick may each be null and are then skipped, so callers can
// pass getGameLayer() unchecked.
void setControllerVisible(GameLayer* layer, bool visible) {
    if (!layer)
        return;
    if (eng::Node* button = layer->getButtonItem())
        button->setVisible(visible);
    if (eng::Node* joystick = layer->getJoyStick())
        joystick->setVisible(visible);
}
}  // namespace

// --- chance time --------------------------------------------------------------------------

bool GameScene::shouldOfferChanceTime(int playNumber, int frequency, bool connected) {
    // With a frequency of 3, plays 3, 6 and 9 qualify; play 1 never does, even with a frequency of
    // 1. The zero test has to stand before the remainder, which would otherwise divide by zero.
    return playNumber != 1 && frequency != 0 && playNumber >= frequency &&
           playNumber % frequency == 0 && connected;
}

void GameScene::createChanceTime() {
    // The play about to start is one past the stored count: a stored count of 2 with a frequency
    // of 3 makes this play number 3, which gets the offer.
    const int playNumber = PrivateUserDefault::getPlayCount() + 1;
    if (shouldOfferChanceTime(playNumber, getChanceTimeFrequency(), getIsConnected()))
        createChanceTimeWithTwitter();
    else
        startPlay();
}

void GameScene::createChanceTimeWithTwitter() {
    // The controls stay hidden while the offer is up; chanceTimeCloseTouched shows them again, on
    // the fallback path below as well.
    setControllerVisible(getGameLayer(), false);
    eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("main_frame_twitter.png");
    if (!panel) {
        // Nothing to offer on: play goes on as after the close button.
        chanceTimeCloseTouched(nullptr);
        return;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    panel->setPosition(win.width * 0.5f, win.height * 0.5f);
    // The constant serves as z-order and as tag; setChanceTimeEnabled finds the panel again by
    // that tag.
    addChild(panel, kChanceTimePanelTag, kChanceTimePanelTag);
    // The menus are children of the panel, so they are placed from its size and not from the
    // window's: the close button on the upper right corner, the share button at half the width and
    // a fifth of the height.
    const eng::Size box = panel->getBoundingBox().size;

    if (eng::MenuItem* close = ButtonFactory::createFrameButton(
            "main_btn_close.png", [this](eng::Ref* sender) { chanceTimeCloseTouched(sender); })) {
        eng::Menu* menu = eng::Menu::create(close);
        menu->setPosition(box.width, box.height);
        panel->addChild(menu, kChanceTimeCloseMenuTag, kChanceTimeCloseMenuTag);
    }
    if (eng::MenuItem* share = ButtonFactory::createFrameButton(
            "main_btn_twitter.png",
            [this](eng::Ref* sender) { chanceTimeTwitterTouched(sender); })) {
        eng::Menu* menu = eng::Menu::create(share);
        menu->setPosition(box.width * 0.5f, box.height * 0.2f);
        panel->addChild(menu, kChanceTimeShareMenuTag, kChanceTimeShareMenuTag);
    }
    MenuNavigation::Options keys;
    // The back key takes the same path as the close button. The null sender does no harm, since
    // the handler ignores its argument.
    keys.back = [this] { chanceTimeCloseTouched(nullptr); };
    MenuNavigation::addTo(panel, std::move(keys));
}

// Changes visibility alone: the panel remains a child of the scene, which is why the touch
// handlers test isGameStart_ themselves. Without a panel nothing happens.
void GameScene::setChanceTimeEnabled(bool enabled) {
    if (eng::Node* panel = getChildByTag(kChanceTimePanelTag))
        panel->setVisible(enabled);
}

void GameScene::chanceTimeCloseTouched(eng::Ref*) {
    // A second press on the hidden panel must not start play twice.
    if (isGameStart_)
        return;
    setChanceTimeEnabled(false);
    startPlay();
    setControllerVisible(getGameLayer(), true);
    // Set last, so startPlay still runs with the flag as it was. From here on both panel handlers
    // return at once.
    isGameStart_ = true;
}

void GameScene::chanceTimeTwitterTouched(eng::Ref* sender) {
    // Tested here as well as in the close handler: that one returns without a result, so a second
    // press would otherwise still launch the share.
    if (isGameStart_)
        return;
    chanceTimeCloseTouched(sender);
    oauthLaunchTwitterWithImage(kChanceTimeMessage, kShareImage);
}

// Receives the outcome of the share as a custom event; events of another name are ignored. A modal
// layer stays up for one second, and only then is the reward given.
void GameScene::eventListener(eng::EventCustom* event) {
    if (!event || event->getEventName() != host::kChanceTimeEvent)
        return;
    addChild(ModalLayer::create(), kModalTag, kModalTag);
    const auto* value = static_cast<const eng::Value*>(event->getUserData());
    // Missing user data counts as no reward. The answer is reduced to a bool now, so the callback
    // a second later does not depend on the event's data.
    const bool reward = value && value->asBool();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this, reward] {
                                  // Looked up by tag when the delay is over, so a modal layer that
                                  // has gone in the meantime is simply skipped.
                                  if (auto* modal = getChildByTag<ModalLayer>(kModalTag))
                                      modal->removeFromParentAndCleanup(true);
                                  if (reward) {
                                      if (GameLayer* layer = getGameLayer())
                                          layer->chanceTime();
                                  }
                              })));
}

// --- end of the attempt -------------------------------------------------------------------

void GameScene::gameEnd(bool clear) {
    if (isGameOver_)
        return;
    // Set before the delay and not after it: a second call while kEndDelay runs returns above, so
    // the first outcome stands. The controls are shut off at once for the same wait.
    isGameOver_ = true;
    if (eng::Menu* menu = getPauseMenu())
        menu->setEnabled(false);
    if (JoyStickLayer* joystick = getJoyStickLayer())
        joystick->setTouchEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    runAction(eng::Sequence::create(eng::DelayTime::create(kEndDelay),
                                    eng::CallFunc::create([this, clear] { gameClear(clear); })));
}

// Settles the result and leaves the scene. The order matters: the score is fixed first, because
// the report, the table and the next scene all read score_.
void GameScene::gameClear(bool clear) {
    unschedule("GameScene.clockUpdate");
    unschedule("GameScene.update");
    isGameOver_ = true;
    setPlayControlsEnabled(false);
    // A cleared stage scores its own number, so clearing stage 12 records 12; a failed attempt
    // keeps the score_ it already has.
    if (clear)
        score_ = stage_;
    rankingReportScore(score_, 1);
    BestScores::insert(gameMode_, score_);
    // The store is flushed before the scene is replaced, so the write does not wait for the next
    // screen.
    eng::KeyValueStore::getInstance().flush();
    SceneSwitching::replaceScene(createNextScene(clear), SceneSwitching::kStageEndFadeSeconds);
}

eng::Scene* GameScene::createNextScene(bool clear) {
    // After the last stage the all-clear ending comes first and hands over to the result
    // screen itself.
    if (clear && StageManager::isFinalStage(stage_)) {
        // If the ending cannot be created, a cleared last stage falls through to the ordinary
        // result screen.
        if (eng::Scene* ending = ClearGameLayer::scene(gameMode_, score_, true, stage_))
            return ending;
    }
    return ClearLayer::sceneWithResult(gameMode_, score_, clear, stage_);
}

long long GameScene::getBestPoint(GameMode mode, int rank) {
    return BestScores::get(mode, rank);
}

void GameScene::setBestPoint(GameMode mode, int rank, long long value) {
    BestScores::set(mode, rank, value);
}

/*
 * Shows the outcome of an attempt and leads on to the next screen. initWithResult stores the
 * values and builds the portrait layout, where everything is placed around the bounding box of one
 * hidden panel; onEnter then compares the score with the stored best to decide on the record
 * badge, and music and the interstitial wait until the transition is over. The navigation buttons
 * disable themselves, deal with the sound, report an event and replace the scene.
 */
#include "game/screens/ClearLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSceneCode.h"
#include "game/app/SceneSwitching.h"
#include "game/screens/BestScores.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/PlaySceneFactory.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/StageManager.h"
#include "game/screens/TitleLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/SoundManager.h"
#include "game/services/VisibleRect.h"
#include "host/bridge/NativeInterface.h"

namespace {
constexpr const char* kButtonSound = "SE_Button.mp3";
constexpr float kRowPadding = 10.0f;
// The highest stage that offers a next button. StageManager::isFinalStage decides separately on
// the closing picture and the share text, so a change in the number of stages has to reach both.
constexpr int kLastStageWithNext = 29;
}  // namespace

eng::Scene* ClearLayer::sceneWithResult(GameMode mode, long long score, bool clear, int stage) {
    ClearLayer* layer = createWithResult(mode, score, clear, stage);
    if (!layer)
        return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer, 1, 1);
    return scene;
}

// Gives back an autoreleased layer, or null after deleting one whose init failed; sceneWithResult
// passes that null on without making a scene.
ClearLayer* ClearLayer::createWithResult(GameMode mode, long long score, bool clear, int stage) {
    ClearLayer* layer = new ClearLayer();
    if (!layer->initWithResult(mode, score, clear, stage)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ClearLayer::ClearLayer() {
    // Has to happen before initWithResult, since the layout asks for its frames by name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas);
}

ClearLayer::~ClearLayer() {
    // Takes the atlas out of the shared caches, frames and texture alike, when the layer is
    // destroyed.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kAtlas);
    eng::TextureCache::getInstance().removeTextureForKey(kAtlasTexture);
}

bool ClearLayer::initWithResult(GameMode mode, long long score, bool clear, int stage) {
    if (!eng::Layer::init())
        return false;
    gameMode_ = mode;
    scorePoint_ = score;
    clear_ = clear;
    stage_ = stage;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    windowSize_ = {win.width, win.height};
    windowCentre_ = windowSize_ * 0.5f;
    isPortrait_ = GameViewHelper::isOrientationPortrait();
    // In another orientation the layer is still valid but stays empty: no pictures, no buttons and
    // a null newRecord_, which is why onEnter tests that pointer.
    if (isPortrait_)
        buildPortraitLayout();
    return true;
}

void ClearLayer::buildPortraitLayout() {
    const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
    // The background may be stretched differently in each direction to fill the window, while the
    // panel and the outcome picture use the smaller rate for both and so keep their proportions.
    // With rates 1.2 and 1.5 they are scaled by 1.2.
    const float minRate = std::min(rate.x, rate.y);
    const eng::Vec2 panelCentre = VisibleRect::center() + eng::Vec2(0.0f, 20.0f);

    if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("ending_back.png")) {
        back->setPosition(windowCentre_);
        back->setScale(rate.x, rate.y);
        addChild(back, kBackgroundTag, kBackgroundTag);
    }
    // Stands in when the panel picture is missing: an empty rectangle at the panel's centre,
    // around which the buttons are still placed.
    eng::Rect frame(panelCentre, eng::Size{});
    if (eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("ending_detailback.png")) {
        panel->setPosition(panelCentre);
        panel->setScale(minRate);
        // The panel is never seen; it is there for its scaled bounding box, the frame that the
        // badge, the share button and both rows are measured from.
        panel->setVisible(false);
        addChild(panel, kPanelTag, kPanelTag);
        frame = panel->getBoundingBox();
    }
    // A lost attempt shows the game-over picture whatever the stage; only a cleared one asks
    // whether it was the final stage.
    const char* outcome = !clear_                              ? "ending_effect_gameover.png"
                          : StageManager::isFinalStage(stage_) ? "ending_effect_gameclear.png"
                                                               : "ending_effect_stageclear.png";
    if (eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(outcome)) {
        picture->setPosition(panelCentre);
        picture->setScale(minRate);
        // The picture shares the panel's tag and depth, so a lookup by kPanelTag cannot tell the
        // two apart.
        addChild(picture, kPanelTag, kPanelTag);
    }

    newRecord_ = eng::Sprite::createWithSpriteFrameName("ending_newrecord.png");
    if (newRecord_) {
        const eng::Size badge = newRecord_->getContentSize();
        // Sits near the frame's top right corner. For a right edge at 300, a top at 400 and a
        // badge of 80 by 50, the position is 220, 385. The unscaled size is used, although the
        // badge is then drawn at 0.9.
        newRecord_->setPosition(frame.getMaxX() - badge.width,
                                frame.getMaxY() - 0.3f * badge.height);
        newRecord_->setScale(0.9f);
        // Hidden until onEnter has compared the score with the best.
        newRecord_->setVisible(false);
        addChild(newRecord_, kNewRecordTag, kNewRecordTag);
    }

    if (eng::MenuItem* share = ButtonFactory::createFrameButton(
            "ending_icon_share.png", [this](eng::Ref* sender) { twitterTouched(sender); })) {
        const eng::Size size = share->getContentSize();
        eng::Menu* menu = eng::Menu::create(share);
        // Half the button's size plus 10 on each axis keeps it inside the frame's top left corner.
        menu->setPosition(frame.getMinX() + size.width / 2 + 10.0f,
                          frame.getMaxY() - (size.height / 2 + 10.0f));
        addChild(menu, kShareMenuTag, kShareMenuTag);
    }

    eng::MenuItem* select = ButtonFactory::createFrameButton(
        "ending_btn_selectback.png", [this](eng::Ref* sender) { selectTouched(sender); });
    // Stays null after clearing a stage above kLastStageWithNext, and the row then holds the
    // select button alone.
    eng::MenuItem* second = nullptr;
    if (clear_) {
        if (stage_ <= kLastStageWithNext)
            second = ButtonFactory::createFrameButton(
                "ending_btn_nextstage.png", [this](eng::Ref* sender) { nextTouched(sender); });
    } else {
        second = ButtonFactory::createFrameButton(
            "ending_btn_retry.png", [this](eng::Ref* sender) { retryTouched(sender); });
    }
    if (select) {
        select->setTag(kSelectItemTag);
        // The row depends on the select button: without it, the second button is not added to the
        // screen either.
        eng::Menu* row = eng::Menu::create(select, second);
        row->alignItemsHorizontallyWithPadding(kRowPadding);
        // The first row stands just inside the frame's lower edge and the title row just outside
        // it. With that edge at 100 and buttons 40 high, the rows are centred at 125 and 75.
        row->setPosition(windowCentre_.x,
                         frame.getMinY() + select->getContentSize().height / 2 + 5.0f);
        addChild(row, kFirstRowTag, kFirstRowTag);
    }

    if (eng::MenuItem* title = ButtonFactory::createFrameButton(
            "ending_btn_title.png", [this](eng::Ref* sender) { titleTouched(sender); })) {
        eng::Menu* row = eng::Menu::create(title);
        row->alignItemsHorizontallyWithPadding(kRowPadding);
        row->setPosition(windowCentre_.x,
                         frame.getMinY() - (title->getContentSize().height / 2 + 5.0f));
        addChild(row, kSecondRowTag, kSecondRowTag);
    }

    MenuNavigation::Options options;
    // Retry or next is preferred over going back to the stage list, when there is one.
    options.preferred = second ? second : select;
    // Going back acts like a press of the select button. The enabled test keeps it from starting a
    // second scene change once that button has been used.
    options.back = [this, select] {
        if (select && select->isEnabled())
            selectTouched(select);
    };
    MenuNavigation::addTo(this, std::move(options));
}

// The menus are found by tag instead of being kept as members, so these getters rely on the tags
// given in buildPortraitLayout.
eng::Menu* ClearLayer::getFirstRow() const {
    return getChildByTag<eng::Menu>(kFirstRowTag);
}

eng::Menu* ClearLayer::getSecondRow() const {
    return getChildByTag<eng::Menu>(kSecondRowTag);
}

eng::Menu* ClearLayer::getShareMenu() const {
    return getChildByTag<eng::Menu>(kShareMenuTag);
}

// --- entering -----------------------------------------------------------------------------

void ClearLayer::onEnter() {
    eng::Layer::onEnter();
    onSceneEnter(GameSceneCode::Result);
    const long long best = BestScores::get(gameMode_, 1);
    // Equality counts because the attempt has already been put into the table by the play scene: a
    // new best of 500 is compared with a stored 500. Matching an older best therefore shows the
    // badge as well, while a score of 0 never does, even against an empty table.
    const bool newRecord = scorePoint_ > 0 && scorePoint_ >= best;
    if (newRecord_)
        newRecord_->setVisible(newRecord);
    if (newRecord) {
        particleEnding();
        // The popup waits kReviewDelay seconds and is asked for only after a record.
        scheduleOnce([this](float dt) { callReviewPopup(dt); }, kReviewDelay, "ClearLayer.review");
    }
}

void ClearLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Started here and not in onEnter, so the music and the advertisement do not cut into the fade
    // from the play scene.
    SoundManager::getInstance()->playBackgroundMusic("BGM_Result.mp3", true);
    showInterstitialAd();
}

void ClearLayer::onExit() {
    // Drops the listeners registered for this layer before the base class takes it out of the
    // running scene.
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    eng::Layer::onExit();
}

void ClearLayer::particleEnding() {
    if (eng::ParticleSystem* particles = eng::ParticleSystem::create("ending_particle.plist")) {
        // The emitter sits 150 above the visible top edge, so the particles start out of sight.
        particles->setPosition(VisibleRect::top() + eng::Vec2(0.0f, 150.0f));
        addChild(particles, kParticleTag, kParticleTag);
    }
}

void ClearLayer::callReviewPopup(float) {
    showReviewPopup();
}

void ClearLayer::showInterstitialAd() {
    // Counts result screens shown and stores the new number before reporting it: after a stored 4,
    // both calls below receive 5. Each finished transition into this layer adds one.
    const int count = PrivateUserDefault::getPlayCount() + 1;
    PrivateUserDefault::setPlayCount(count);
    reportFlurryWithGameCount(count);
    showInterstitialAdWithCount(count);
}

// --- buttons ------------------------------------------------------------------------------

void ClearLayer::disableSender(eng::Ref* sender) {
    // A disabled item takes no further press, so a double tap during the fade cannot replace the
    // scene twice. A sender that is null or not a menu item is ignored.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
}

void ClearLayer::selectTouched(eng::Ref* sender) {
    disableSender(sender);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    // The title music is started before the scene changes, so it already plays during the fade;
    // the other navigation buttons leave the music stopped.
    sound->playBackgroundMusic("BGM_Title.mp3", true);
    sound->playSound(kButtonSound);
    reportFlurryWithEvent("E_TITLE_BUTTON");
    SceneSwitching::replaceScene(SelectStageLayer::scene(), SceneSwitching::kButtonFadeSeconds);
}

void ClearLayer::titleTouched(eng::Ref* sender) {
    disableSender(sender);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound(kButtonSound);
    reportFlurryWithEvent("E_TITLE_BUTTON");
    // Unlike the interstitial on entering, this request is made on each press and does not touch
    // the play count.
    showInterstitialAdEveryTime();
    SceneSwitching::replaceScene(TitleLayer::scene(), SceneSwitching::kButtonFadeSeconds);
}

void ClearLayer::retryTouched(eng::Ref* sender) {
    disableSender(sender);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound(kButtonSound);
    reportFlurryWithEvent("E_RETRY_BUTTON");
    // Starts the same stage again; stage_ is the number of the stage just lost.
    SceneSwitching::replaceScene(PlaySceneFactory::create(GameModeNormal, stage_, true),
                                 SceneSwitching::kButtonFadeSeconds);
}

void ClearLayer::nextTouched(eng::Ref* sender) {
    disableSender(sender);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound(kButtonSound);
    reportFlurryWithEvent("E_RETRY_BUTTON");
    // The next button exists only up to kLastStageWithNext, so the highest stage asked for here is
    // 30.
    SceneSwitching::replaceScene(PlaySceneFactory::create(GameModeNormal, stage_ + 1, false),
                                 SceneSwitching::kButtonFadeSeconds);
}

// Picks one of three messages by outcome. Only the final clear leaves out the stage number;
// clearing stage 12 ends in "STAGE12【StageClear】".
std::string ClearLayer::shareText() const {
    // snprintf never writes past the buffer and always ends the text, but a longer message would
    // be cut by bytes, possibly in the middle of a Japanese character, so kShareTextBytes has to
    // grow with the wording.
    char text[kShareTextBytes];
    if (clear_ && StageManager::isFinalStage(stage_)) {
        std::snprintf(text, sizeof text, "%s%s【All Stage Clear】",
                      "なにこのオチ！！どういうこと！？\n", "");
    } else if (clear_) {
        std::snprintf(text, sizeof text, "%s%s%s%lld【StageClear】",
                      "「なんとかこのステージは脱出できた・・・」\n", "", "STAGE",
                      static_cast<long long>(stage_));
    } else {
        std::snprintf(text, sizeof text, "%s%s%s%lld【GameOver】",
                      "「ここは本当に危険なようだ。。」\n", "", "STAGE",
                      static_cast<long long>(stage_));
    }
    return text;
}

// The sender stays enabled, since sharing does not leave this screen and may be repeated.
void ClearLayer::twitterTouched(eng::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    reportFlurryWithEvent("E_TWITTER");
    // The text is a temporary string, so its pointer is valid only until this call returns.
    launchTwitterWithImage(shareText().c_str(), kShareImage);
}

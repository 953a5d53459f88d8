/*
 * Plays the closing sequence as a chain of steps held in step_. Taps on full-window menu items
 * drive the first three moves, showText01, showText02 and hideText; from there timed actions take
 * over and lead through the scare and the final pictures to the result screen. Each handler checks
 * for the step before its own and moves step_ on, so the methods work only in that order. The
 * mode, score, clear flag and stage are carried along untouched and handed to ClearLayer.
 */
#include "game/screens/ClearGameLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/SceneSwitching.h"
#include "game/screens/ClearLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/SoundManager.h"
#include "game/services/VisibleRect.h"

eng::Scene* ClearGameLayer::scene(GameMode mode, long long score, bool clear, int stage) {
    ClearGameLayer* layer = create(mode, score, clear, stage);
    if (!layer)
        return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer, 1, 1);
    return scene;
}

ClearGameLayer* ClearGameLayer::create(GameMode mode, long long score, bool clear, int stage) {
    // Until autorelease is called the layer belongs to this function, so a failed init has to
    // delete it here.
    auto* layer = new ClearGameLayer();
    if (!layer->init(mode, score, clear, stage)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ClearGameLayer::ClearGameLayer() {
    // The atlas is loaded in the constructor because init already looks up frames by name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas);
}

ClearGameLayer::~ClearGameLayer() {
    // Both the frames and their texture are dropped from the shared caches, so any other user of
    // this atlas must load it again.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kAtlas);
    eng::TextureCache::getInstance().removeTextureForKey(kAtlasTexture);
}

bool ClearGameLayer::init(GameMode mode, long long score, bool clear, int stage) {
    if (!eng::Layer::init())
        return false;
    gameMode_ = mode;
    scorePoint_ = score;
    clear_ = clear;
    stage_ = stage;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    size_ = {win.width, win.height};
    centre_ = size_ * 0.5f;
    bgScale_ = GameViewHelper::getBGScaleRate();

    menu_ = eng::Menu::create();
    menu_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    menu_->setPosition(centre_);
    addChild(menu_, kMenuTag, kMenuTag);
    // The background is itself the first button: a tap anywhere on it calls showText01.
    addMenuPicture("ending_back_last_1.png", kBackgroundTag, &ClearGameLayer::showText01, false);
    step_ = StepWaiting;
    return true;
}

// Adds one picture as a menu item with the same image for both states, centred on the menu's
// origin, which init puts at the window's centre. The tag serves for the later lookup in hideText;
// the action is the step that a tap on this picture triggers.
eng::Node* ClearGameLayer::addMenuPicture(const char* frame, int tag,
                                          void (ClearGameLayer::*action)(eng::Ref*),
                                          bool transparent) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, this, action);
    if (!item)
        return nullptr;
    item->setScale(bgScale_.x, bgScale_.y);
    item->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    item->setPosition(0.0f, 0.0f);
    // Pictures that fade in start fully transparent; the caller runs the fade on the returned
    // node.
    if (transparent)
        item->setOpacity(0);
    // The texts lie above the background.
    menu_->addChild(item, tag == kBackgroundTag ? kBackgroundTag : 2, tag);
    return item;
}

void ClearGameLayer::showText01(eng::Ref*) {
    if (step_ != StepWaiting)
        return;
    // The step moves on before the fade starts, so a second tap during the half second of fading
    // cannot add the text twice.
    step_ = StepFirstText;
    if (eng::Node* text = addMenuPicture("ending_text_last_1.png", kFirstTextTag,
                                         &ClearGameLayer::showText02, true))
        text->runAction(eng::FadeIn::create(kTextFade));
}

void ClearGameLayer::showText02(eng::Ref*) {
    if (step_ != StepFirstText)
        return;
    step_ = StepSecondText;
    if (eng::Node* text = addMenuPicture("ending_text_last_2.png", kSecondTextTag,
                                         &ClearGameLayer::hideText, true))
        text->runAction(eng::FadeIn::create(kTextFade));
}

void ClearGameLayer::hideText(eng::Ref*) {
    if (step_ != StepSecondText)
        return;
    step_ = StepQuiet;
    // Faded texts stay in the menu at zero opacity and may still be tapped; the step checks are
    // what make such taps harmless.
    for (int tag : {kFirstTextTag, kSecondTextTag}) {
        if (eng::Node* text = menu_->getChildByTag(tag))
            text->runAction(eng::FadeOut::create(kTextFade));
    }
    // The wait runs on the layer and starts together with the fades, so the texts are gone after
    // 0.5 s and 3.5 s of the quiet remain.
    runAction(eng::Sequence::create(eng::DelayTime::create(kQuiet),
                                    eng::CallFunc::create([this] { showScare(); })));
}

void ClearGameLayer::showScare() {
    if (step_ != StepQuiet)
        return;
    eng::Sprite* scare = eng::Sprite::createWithSpriteFrameName("main_cut_in_mob.png");
    // Without the picture the ending still runs its course to the result screen.
    eng::Node* carrier = scare ? static_cast<eng::Node*>(scare) : this;
    if (scare) {
        scare->setPosition(VisibleRect::center());
        scare->setOpacity(0);
        addChild(scare, kScareTag, kScareTag);
    }
    // An even random number picks the first scream, an odd one the second. The draw comes from the
    // shared source, so it also moves that source on for whatever draws next.
    const bool even = eng::Random::shared().next() % 2 == 0;
    SoundManager::getInstance()->playSound(even ? "SE_CutIn_Horror4.mp3" : "SE_CutIn_Horror6.mp3");
    // Counted from the scream, the fade-out starts at 5.0 s, the final pictures come at 6.0 s and
    // the result screen at 8.0 s.
    auto* course = eng::Sequence::create(
        eng::DelayTime::create(kScareHold), eng::FadeOut::create(kScareFadeOut),
        eng::DelayTime::create(kBeforeFinal),
        eng::CallFunc::create([this] { showFinalPictures(); }),
        eng::DelayTime::create(kFinalToResult), eng::CallFunc::create([this] { goToResult(); }));
    // The fade-in runs beside the course, not ahead of it, so it adds nothing to those times. The
    // sprite carries the rest of the ending, so it must stay in the scene after it has faded out;
    // removing it would stop the way to the result screen.
    if (scare)
        carrier->runAction(eng::Spawn::create(eng::FadeIn::create(kScareFadeIn), course));
    else
        carrier->runAction(course);
    step_ = StepScare;
}

void ClearGameLayer::showFinalPictures() {
    const eng::Vec2 centre = VisibleRect::center();
    if (eng::Sprite* last = eng::Sprite::createWithSpriteFrameName("ending_back_last_2_1.png")) {
        last->setPosition(centre);
        addChild(last, kFinalTag, kFinalTag);
    }
    // The second picture lies over the first and fades in, so the image seems to change in place.
    if (eng::Sprite* overlay = eng::Sprite::createWithSpriteFrameName("ending_back_last_2_2.png")) {
        overlay->setPosition(centre);
        overlay->setOpacity(0);
        addChild(overlay, kFinalOverlayTag, kFinalOverlayTag);
        overlay->runAction(eng::FadeIn::create(kFinalOverlayFadeIn));
    }
}

void ClearGameLayer::goToResult() {
    SceneSwitching::replaceScene(
        ClearLayer::sceneWithResult(gameMode_, scorePoint_, clear_, stage_),
        SceneSwitching::kStageEndFadeSeconds);
}

void ClearGameLayer::onEnter() {
    eng::Layer::onEnter();
}

void ClearGameLayer::onExit() {
    // Listeners tied to this layer are removed before the base class leaves, so no event reaches
    // it after it is off screen.
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    eng::Layer::onExit();
}

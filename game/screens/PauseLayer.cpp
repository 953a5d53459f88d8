/*
 * Builds one of two overlays, chosen by the loading flag given to init, and forwards button
 * presses to a delegate. In pause mode, resume and title also remove the layer, while the options
 * button opens an OptionsLayer on top. In loading mode an empty driver node moves along a random
 * plan, meterUpdate copies its height into the gauge, and prepareDone enables the start button
 * when the plan ends. A second scheduled task uploads the stage's pictures meanwhile. The steps
 * find each other's nodes by tag, so the tags tie the code together.
 */
#include "game/screens/PauseLayer.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderBackend.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TexturePreloader.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSceneCode.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/MeterSprite.h"
#include "game/screens/OptionsLayer.h"
#include "game/screens/PauseDelegate.h"
#include "game/screens/StagePictures.h"
#include "game/screens/TextButton.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/RandomHelper.h"
#include "game/services/VisibleRect.h"
#include "host/bridge/NativeInterface.h"

namespace {
constexpr const char* kMeterUpdateKey = "meterUpdate";
constexpr const char* kPreloadKey = "preloadStagePictures";
constexpr std::uint8_t kPauseShade = 128;
constexpr std::uint8_t kLoadingShade = 208;
}  // namespace

PauseLayer::LoadingPlan PauseLayer::makeLoadingPlan(const std::function<int(int, int)>& randInt) {
    LoadingPlan plan;
    // A draw of 40 to 50 gives 4.0 to 5.0 seconds in steps of a tenth.
    plan.total = static_cast<float>(randInt(40, 50)) * 0.1f;
    // Each draw has its own initializer, which fixes the order of the calls. As arguments of a
    // single call their order would be unspecified, and the same random sequence could give
    // another plan.
    const int m1 = randInt(5, 20), m2 = randInt(20, 40), m3 = randInt(5, 20);
    const int p1 = randInt(5, 20), p2 = randInt(5, 20), p3 = randInt(20, 40);
    const float weights = static_cast<float>(m1 + m2 + m3 + p1 + p2 + p3);
    const int s1 = randInt(40, 60), s2 = randInt(40, 60), s3 = randInt(20, 30);
    const float steps = static_cast<float>(s1 + s2 + s3);
    const int moves[3] = {m1, m2, m3};
    const int waits[3] = {p1, p2, p3};
    // Moves and waits share the total by weight. With 4.5 seconds, moves of 10, 30, 10 and waits
    // of 10, 10, 20, the weights sum to 90: the moves take 0.5, 1.5 and 0.5 seconds and the waits
    // 0.5, 0.5 and 1.0.
    for (int i = 0; i < 3; ++i) {
        plan.moves[i] = plan.total * static_cast<float>(moves[i]) / weights;
        plan.waits[i] = plan.total * static_cast<float>(waits[i]) / weights;
    }
    // Steps are running sums scaled to 100: sizes of 50, 50 and 25 give stops at 40, 80 and 100.
    plan.steps[0] = static_cast<float>(s1) * 100.0f / steps;
    plan.steps[1] = static_cast<float>(s1 + s2) * 100.0f / steps;
    // The last move lands on 100 itself, not on a sum that rounding might leave short of it.
    plan.steps[2] = 100.0f;
    return plan;
}

PauseLayer* PauseLayer::create(PauseDelegate* delegate, bool loading) {
    return eng::createAndInit<PauseLayer>(delegate, loading);
}

PauseLayer::PauseLayer() {
    // The frames must be in the cache before init makes sprites from them. One frame stands for
    // the whole atlas, so the file is not loaded again while that frame is cached.
    auto& frames = eng::SpriteFrameCache::getInstance();
    if (!frames.hasSpriteFrame("loading_gage_empty.png"))
        frames.addSpriteFramesWithFile(kAtlas);
}

// Defined here, where TexturePreloader is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PauseLayer::~PauseLayer() = default;

bool PauseLayer::init(PauseDelegate* delegate, bool loading) {
    if (!ModalLayer::init())
        return false;
    // Borrowed, so the owner must outlive this layer or at least its last button press.
    delegate_ = delegate;
    addChild(eng::LayerColor::create({0, 0, 0, loading ? kLoadingShade : kPauseShade}), kShadeTag,
             kShadeTag);
    if (loading)
        buildLoading();
    else
        buildPause();
    // Has to follow the builders, because it looks up their menus by tag.
    addNavigation(loading);
    return true;
}

void PauseLayer::addNavigation(bool loading) {
    MenuNavigation::Options options;
    // Loading mode names a preferred item but sets no back action, so nothing here lets the player
    // back out of it.
    if (loading) {
        if (auto* menu = getChildByTag<eng::Menu>(kStartMenuTag))
            options.preferred = menu->getChildByTag<eng::MenuItem>(kStartItemTag);
    } else if (auto* menu = getChildByTag<eng::Menu>(kPauseMenuTag)) {
        auto* resume = menu->getChildByTag<eng::MenuItem>(kResumeItemTag);
        options.preferred = resume;
        // Esc, P, B and Start resume, as the resume button does.
        options.back = [this, resume] { restartTouched(resume); };
        options.pauseIsBack = true;
    }
    MenuNavigation::addTo(this, std::move(options));
}

namespace {
// The invisible picture whose position the overlay's pieces are laid out from.
eng::Vec2 addMarker(eng::Node* layer) {
    const eng::Vec2 at{VisibleRect::center().x,
                       eng::Director::getInstance().getWinSize().height * 0.3f};
    if (eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName("main_pause.png")) {
        marker->setPosition(at);
        marker->setOpacity(0);
        layer->addChild(marker, PauseLayer::kMarkerTag, PauseLayer::kMarkerTag);
    }
    // Returned even when the picture cannot be made, so the layout does not depend on the sprite.
    return at;
}
}  // namespace

void PauseLayer::buildLoading() {
    const eng::Vec2 marker = addMarker(this);
    const float w = eng::Director::getInstance().getWinSize().width;

    if (MeterSprite* meter =
            MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png")) {
        // MeterSprite starts at 100, so the gauge has to be emptied first.
        meter->setPercentage(0.0f);
        meter->setPosition(VisibleRect::center().x, marker.y);
        addChild(meter, kMeterTag, kMeterTag);
    }

    eng::Size button;
    if (eng::MenuItemSprite* start = ButtonFactory::createGraySelectedItem(
            "loading_btn_gamestart.png", true, [this](eng::Ref* sender) { playTouched(sender); })) {
        start->setTag(kStartItemTag);
        // Stays disabled until prepareDone, so play cannot be reported before the gauge is full.
        start->setEnabled(false);
        button = start->getBoundingBox().size;
        eng::Menu* menu = eng::Menu::createWithItem(start);
        menu->setPosition(w - button.width * 0.55f, marker.y - button.height * 1.3f);
        addChild(menu, kStartMenuTag, kStartMenuTag);
    }

    if (eng::Sprite* text = eng::Sprite::createWithSpriteFrameName("loading_text.png")) {
        // With a 200-wide button in a 640-wide window, the button's menu is at x 530 and this text
        // at x 215, the middle of the 430 left beside it.
        text->setPosition((w - button.width * 1.05f) * 0.5f, marker.y - button.height * 1.3f);
        addChild(text, kLoadingTextTag, kLoadingTextTag);
    }

    schedule([this](float dt) { meterUpdate(dt); }, kMeterUpdateKey);
    startMeterAnim();

    // One upload a frame: the gauge keeps moving while the stage's pictures go up.
    preloader_ = stage_pictures::startPreloading(eng::Director::getInstance().getRenderBackend());
    // Without a preloader no task is scheduled. Otherwise the task runs until uploadNext returns
    // true or there is no render backend, and the preloader is a member so that it lasts from
    // frame to frame.
    if (preloader_)
        schedule(
            [this](float) {
                eng::RenderBackend* backend = eng::Director::getInstance().getRenderBackend();
                if (!backend || preloader_->uploadNext(*backend))
                    unschedule(kPreloadKey);
            },
            kPreloadKey);
}

void PauseLayer::buildPause() {
    const eng::Vec2 marker = addMarker(this);
    auto* resume = ButtonFactory::createFrameButton(
        "main_btn_backgame.png", [this](eng::Ref* sender) { restartTouched(sender); });
    auto* title = ButtonFactory::createFrameButton(
        "main_btn_backtitle.png", [this](eng::Ref* sender) { titleTouched(sender); });
    auto* moreApps = ButtonFactory::createFrameButton(
        "main_btn_tavoro.png", [this](eng::Ref* sender) { moreAppsTouched(sender); });
    if (resume)
        resume->setTag(kResumeItemTag);
    if (title)
        title->setTag(kTitleItemTag);
    eng::Menu* menu = eng::Menu::create(resume, title, nullptr);
    menu->alignItemsHorizontallyWithPadding(15.0f);
    menu->setPosition(marker);
    addChild(menu, kPauseMenuTag, kPauseMenuTag);
    if (moreApps) {
        moreApps->setTag(kMoreAppsItemTag);
        eng::Menu* second = eng::Menu::createWithItem(moreApps);
        second->setPosition(menu->getPositionX(),
                            menu->getPositionY() - moreApps->getBoundingBox().size.height - 10.0f);
        addChild(second, kMoreAppsMenuTag, kMoreAppsMenuTag);
    }
    addOptionsButton(*menu, resume ? resume->getBoundingBox().size.height : 0.0f);
}

void PauseLayer::addOptionsButton(const eng::Menu& pauseMenu, float buttonHeight) {
    eng::MenuItem* options = TextButton::create(
        "OPTIONS", {120.0f, 34.0f}, [this](eng::Ref* sender) { optionsTouched(sender); });
    options->setTag(kOptionsItemTag);
    eng::Menu* menu = eng::Menu::createWithItem(options);
    // Above the pause buttons, clear of the maker's-apps button below them.
    menu->setPosition(pauseMenu.getPositionX(),
                      pauseMenu.getPositionY() + buttonHeight * 0.5f + 34.0f);
    addChild(menu, kOptionsMenuTag, kOptionsMenuTag);
}

void PauseLayer::optionsTouched(eng::Ref*) {
    // A further press while the overlay is open does not stack a second one.
    if (getChildByTag(kOptionsTag))
        return;
    if (OptionsLayer* options = OptionsLayer::create())
        addChild(options, kOptionsTag, kOptionsTag);
}

void PauseLayer::restartTouched(eng::Ref* sender) {
    onSceneEnter(GameSceneCode::Game);
    if (delegate_)
        delegate_->restartTouched(sender);
    // Comes last because it may destroy this layer, and delegate_ is read before it.
    menuCloseCallBack(sender);
}

void PauseLayer::titleTouched(eng::Ref* sender) {
    onSceneEnter(GameSceneCode::Title);
    if (delegate_)
        delegate_->titleTouched(sender);
    // Requested after the delegate has heard of the change and before the layer is removed.
    showInterstitialAdEveryTime();
    menuCloseCallBack(sender);
}

void PauseLayer::moreAppsTouched(eng::Ref* sender) {
    if (delegate_)
        delegate_->moreAppsTouched(sender);
}

void PauseLayer::playTouched(eng::Ref* sender) {
    // Disabled first so that play is reported once. The layer does not remove itself here, unlike
    // after resume or title.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    if (delegate_)
        delegate_->playTouched();
}

void PauseLayer::startMeterAnim() {
    // An empty node whose y coordinate stands for the percentage, which lets ordinary move actions
    // time the gauge. Its x is not read, so the 0.7 in the last move does not affect the gauge.
    auto* driver = eng::Layer::create();
    driver->setPosition(0, 0);
    addChild(driver, kLoadingDriverTag, kLoadingDriverTag);
    const LoadingPlan plan = makeLoadingPlan(&RandomHelper::getRandInt);
    // With waits of 0.5, 0.5 and 1.0, moves of 0.5, 1.5 and 0.5 and stops at 40, 80 and 100, the
    // gauge rests at 0 until 0.5 seconds, reaches 40 at 1.0, leaves it at 1.5, reaches 80 at 3.0,
    // leaves it at 4.0 and is full at 4.5.
    driver->runAction(
        eng::Sequence::create(eng::DelayTime::create(plan.waits[0]),
                              eng::MoveTo::create(plan.moves[0], eng::Vec2{0.0f, plan.steps[0]}),
                              eng::DelayTime::create(plan.waits[1]),
                              eng::MoveTo::create(plan.moves[1], eng::Vec2{0.0f, plan.steps[1]}),
                              eng::DelayTime::create(plan.waits[2]),
                              eng::MoveTo::create(plan.moves[2], eng::Vec2{0.7f, plan.steps[2]}),
                              eng::CallFunc::create([this] { prepareDone(); }), nullptr));
}

void PauseLayer::meterUpdate(float /*dt*/) {
    auto* meter = getChildByTag<MeterSprite>(kMeterTag);
    eng::Node* driver = getChildByTag(kLoadingDriverTag);
    if (meter && driver)
        meter->setPercentage(driver->getPositionY());
}

void PauseLayer::prepareDone() {
    // The copying stops here, perhaps before it has seen the driver's final position, so the gauge
    // is set to 100 directly.
    unschedule(kMeterUpdateKey);
    if (auto* meter = getChildByTag<MeterSprite>(kMeterTag))
        meter->setPercentage(100.0f);
    if (auto* menu = getChildByTag<eng::Menu>(kStartMenuTag))
        if (auto* start = menu->getChildByTag<eng::MenuItem>(kStartItemTag))
            start->setEnabled(true);
    if (auto* text = getChildByTag<eng::Sprite>(kLoadingTextTag))
        text->setVisible(false);
}

// Null in loading mode, which builds its menu under kStartMenuTag instead.
eng::Menu* PauseLayer::getMenu() const {
    return getChildByTag<eng::Menu>(kPauseMenuTag);
}

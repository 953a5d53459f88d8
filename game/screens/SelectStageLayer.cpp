/*
 * Builds the paged grid of stage buttons and carries a tap through to the play scene. init reads
 * the highest open stage first, as showStage needs it to lock buttons; addNavigation runs last
 * because it searches the menus showStage made. A tap stores mode and stage, then passes an
 * optional notice and the loading overlay before playTouched replaces the scene from the stored
 * values. The page on view is not stored but read from the position of the pages container, which
 * the arrows animate.
 */
#include "game/screens/SelectStageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TmxLoader.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppResources.h"
#include "game/app/GameSceneCode.h"
#include "game/app/SceneSwitching.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/NoticeLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/PlaySceneFactory.h"
#include "game/screens/StageManager.h"
#include "game/screens/TitleLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/MenuNavigation.h"
#include "game/services/SoundManager.h"
#include "host/bridge/NativeInterface.h"

namespace {
constexpr const char* kButtonSound = SceneSwitching::kButtonSound;
constexpr float kFlipTime = 0.3f;

void playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound);
}

// Keeps a second tap on the same item from repeating its action while the first is still under
// way.
void disable(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
}

std::string stageFrame(int stage, int unlocked) {
    if (stage > unlocked)
        return "main_select_stage_lock.png";
    char name[40];
    std::snprintf(name, sizeof name, "main_select_stage_%d.png", stage);
    return name;
}
}  // namespace

eng::Scene* SelectStageLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (SelectStageLayer* layer = create())
        scene->addChild(layer, 1);
    return scene;
}

bool SelectStageLayer::init() {
    if (!eng::Layer::init())
        return false;
    // Must come before the sprites and buttons below, which look up their frames by name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas);
    unlockStage_ = StageManager::getUnlockedStage();

    const eng::Size win = eng::Director::getInstance().getWinSize();
    if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("main_select_back.png")) {
        back->setPosition(win.width * 0.5f, win.height * 0.5f);
        // Each axis is stretched on its own, so the picture fills the window whatever its
        // proportions; the size test avoids a division by zero.
        const eng::Size size = back->getContentSize();
        if (size.width > 0 && size.height > 0)
            back->setScale(win.width / size.width, win.height / size.height);
        addChild(back, kBackgroundTag, kBackgroundTag);
    }
    showStage(1, StageManager::kFinalStage);
    addNavigation();
    return true;
}

void SelectStageLayer::addNavigation() {
    MenuNavigation::Options options;
    // The newest open stage is the one most often played next.
    if (auto* pages = getChildByTag(kPagesTag))
        for (eng::Node* child : pages->getChildren())
            if (auto* menu = dynamic_cast<eng::Menu*>(child))
                if (auto* item = menu->getChildByTag<eng::MenuItem>(unlockStage_))
                    options.preferred = item;
    // Back goes through the title button and does nothing once that button or its menu is
    // disabled, so it cannot replace the scene a second time.
    options.back = [this] {
        auto* menu = getChildByTag<eng::Menu>(kTitleMenuTag);
        auto* item = menu ? menu->getChildByTag<eng::MenuItem>(kTitleItemTag) : nullptr;
        if (item && item->isEnabled() && menu->isEnabled())
            tapTitle(item);
    };
    MenuNavigation::addTo(this, std::move(options));
}

void SelectStageLayer::onEnter() {
    eng::Layer::onEnter();
    // Read now, the stage chosen next loads as fast as a retry.
    eng::keepTmxTileset(app_resources::kStageTileset);
    onSceneEnter(GameSceneCode::StageSelect);
}

// Adds children without removing earlier ones, so a second call would leave two sets under the
// same tags. The title button is placed before the rows because they are stacked upwards from its
// top edge.
void SelectStageLayer::showStage(int first, int last) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const float w = win.width, h = win.height;
    const float cx = w * 0.5f;
    const int count = last - first + 1;
    const int perPage = kStagesPerRow * kRowsPerPage;
    // Rounds up: stages 1 to 30 give (30 + 14) / 15 = 2 pages. The max keeps a range that ends
    // before it starts from giving a negative count.
    pageCount_ = std::max(0, (count + perPage - 1) / perPage);

    // Fully transparent and as wide as all pages together, so moving this one node by a window
    // width flips a page.
    auto* pages = eng::LayerColor::create({0, 0, 0, 0}, static_cast<float>(pageCount_) * w, h);
    pages->setPosition(0, 0);
    addChild(pages, kPagesTag, kPagesTag);

    eng::Sprite* heading = eng::Sprite::createWithSpriteFrameName("main_select_title.png");
    const float headingHeight = heading ? heading->getContentSize().height : 0.0f;
    const float headingY = 0.92f * h - headingHeight * 0.5f - 10.0f;
    if (heading) {
        heading->setPosition(cx, headingY);
        addChild(heading, kHeadingTag, kHeadingTag);
    }

    eng::Rect back;
    if (eng::MenuItem* title = ButtonFactory::createGraySelectedItem(
            "main_select_titleback.png", false, [this](eng::Ref* s) { tapTitle(s); })) {
        title->setTag(kTitleItemTag);
        eng::Menu* menu = eng::Menu::createWithItem(title);
        menu->setPosition(cx, GameViewHelper::getAdHeight() + 60.0f);
        addChild(menu, kTitleMenuTag, kTitleMenuTag);
        // In world space: the layer sits at the origin, so its space is the world's.
        const eng::Rect local = title->getBoundingBox();
        // The item's box is relative to its menu, so the menu's position is added.
        back = {local.origin + menu->getPosition(), local.size};
    }

    for (int page = 0; page < pageCount_; ++page) {
        // Stages still to place from this page on. With 17 stages, page 1 has 2 left, which gives
        // one row of two buttons.
        const int left = count - perPage * page;
        const int rows = std::min(kRowsPerPage, (left + kStagesPerRow - 1) / kStagesPerRow);
        for (int row = 0; row < rows; ++row) {
            const int inRow = std::min(kStagesPerRow, left - kStagesPerRow * row);
            // Page 1, row 2 starts at stage 1 + 15 + 10 = 26 and is chapter 3 + 2 + 1 = 6.
            const int firstStage = first + perPage * page + kStagesPerRow * row;
            const int chapter = kRowsPerPage * page + row + 1;
            std::vector<eng::MenuItem*> buttons;
            for (int i = 0; i < inRow; ++i) {
                const int stage = firstStage + i;
                eng::MenuItem* button = ButtonFactory::createGraySelectedItem(
                    stageFrame(stage, unlockStage_), false, [this](eng::Ref* s) { gameStart(s); });
                if (!button)
                    continue;
                // The tag carries the stage number: gameStart reads it back on a tap, and
                // addNavigation finds the newest open stage by it.
                button->setTag(stage);
                if (stage > unlockStage_)
                    button->setEnabled(false);
                buttons.push_back(button);
            }
            // The first button stands for the height of the whole row; an empty row keeps just the
            // margin of 9.
            const float rowH =
                (buttons.empty() ? 0.0f : buttons.front()->getContentSize().height) + 9.0f;
            eng::Menu* menu = eng::Menu::createWithArray(buttons);
            menu->alignItemsHorizontallyWithPadding(10.0f);
            const float x = cx + static_cast<float>(page) * w;
            // Row 0 is the highest. With rowH 50 the step is 97.5, so row 2 lies 97.5 - 43.75 =
            // 53.75 above the title button and row 0 lies 248.75 above it.
            const float y = back.getMaxY() +
                            static_cast<float>(kRowsPerPage - row) * (1.75f * rowH + 10.0f) -
                            0.875f * rowH;
            menu->setPosition(x, y);
            // The tag is looked up within the pages container, so it cannot clash with the menus
            // added to the layer itself.
            pages->addChild(menu, kChapterMenuZ, kChapterMenuBaseTag + chapter);

            char name[40];
            std::snprintf(name, sizeof name, "main_select_chapter_%d.png", chapter);
            if (eng::Sprite* chapterHeading = eng::Sprite::createWithSpriteFrameName(name)) {
                chapterHeading->setPosition(x, y + rowH * 0.5f + 5.0f);
                pages->addChild(chapterHeading, kChapterHeadingTag, kChapterHeadingTag);
            }
        }
    }

    const float arrowY = 0.92f * h - headingHeight * 0.5f - 10.5f;
    // Without the heading picture, a box of zero width at its centre still gives both arrows a
    // place.
    const eng::Rect headingBox =
        heading ? heading->getBoundingBox() : eng::Rect{cx, headingY, 0, 0};
    // Gives each arrow a menu of its own, so that one can be hidden without the other. The box is
    // read after setScale, so the gap of 20 to the heading is kept at the enlarged size.
    auto arrow = [this, arrowY](const char* frame, int itemTag, int menuTag, bool leftSide,
                                float edge, void (SelectStageLayer::*tap)(eng::Ref*)) {
        eng::MenuItem* item = ButtonFactory::createGraySelectedItem(
            frame, false, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        if (!item)
            return;
        item->setTag(itemTag);
        item->setScale(1.2f);
        const float half = item->getBoundingBox().size.width * 0.5f;
        eng::Menu* menu = eng::Menu::createWithItem(item);
        menu->setPosition(leftSide ? edge - half - 20.0f : edge + half + 20.0f, arrowY);
        addChild(menu, menuTag, menuTag);
    };
    arrow("main_select_left.png", kLeftItemTag, kLeftMenuTag, true, headingBox.getMinX(),
          &SelectStageLayer::tapLeft);
    arrow("main_select_right.png", kRightItemTag, kRightMenuTag, false, headingBox.getMaxX(),
          &SelectStageLayer::tapRight);
    setMenuItemVisible();
}

// The container moves left as pages advance: x = -320 in a window 320 wide gives page 1. The cast
// drops the fraction, so halfway there, at -160, the answer is still 0.
int SelectStageLayer::getCurrentPage() const {
    const eng::Node* pages = getChildByTag(kPagesTag);
    const float w = eng::Director::getInstance().getWinSize().width;
    if (!pages || w <= 0.0f)
        return 0;
    return static_cast<int>(-pages->getPositionX() / w);
}

// Shows an arrow when there is a page in its direction. flipBy runs this after its move has ended,
// which also switches back on the arrows it had disabled.
void SelectStageLayer::setMenuItemVisible() {
    const int page = getCurrentPage();
    if (auto* left = getChildByTag<eng::Menu>(kLeftMenuTag)) {
        left->setVisible(page > 0);
        left->setEnabled(page > 0);
    }
    if (auto* right = getChildByTag<eng::Menu>(kRightMenuTag)) {
        right->setVisible(page < pageCount_ - 1);
        right->setEnabled(page < pageCount_ - 1);
    }
}

void SelectStageLayer::setArrowMenusEnabled(bool enabled) {
    for (int tag : {kLeftMenuTag, kRightMenuTag})
        if (auto* menu = getChildByTag<eng::Menu>(tag))
            menu->setEnabled(enabled);
}

// dx is one window width, negative for the next page. The arrows stay disabled during the move,
// because a second flip on top of the first could carry the container past the last page.
void SelectStageLayer::flipBy(float dx) {
    eng::Node* pages = getChildByTag(kPagesTag);
    if (!pages)
        return;
    setArrowMenusEnabled(false);
    pages->runAction(eng::Sequence::create(
        eng::EaseExponentialOut::create(eng::MoveBy::create(kFlipTime, eng::Vec2{dx, 0.0f})),
        eng::CallFunc::create([this] { setMenuItemVisible(); }), nullptr));
}

void SelectStageLayer::showInCourseMenu() {
    flipBy(-eng::Director::getInstance().getWinSize().width);
}

void SelectStageLayer::showOutCourseMenu() {
    flipBy(eng::Director::getInstance().getWinSize().width);
}

void SelectStageLayer::tapRight(eng::Ref* /*sender*/) {
    playButtonSound();
    showInCourseMenu();
}

void SelectStageLayer::tapLeft(eng::Ref* /*sender*/) {
    playButtonSound();
    showOutCourseMenu();
}

void SelectStageLayer::tapTitle(eng::Ref* sender) {
    disable(sender);
    playButtonSound();
    SceneSwitching::replaceScene(TitleLayer::scene(), SceneSwitching::kButtonFadeSeconds);
}

void SelectStageLayer::gameStart(eng::Ref* sender) {
    playButtonSound();
    disable(sender);
    auto* item = dynamic_cast<eng::Node*>(sender);
    gameStartWithModeAndStageNumber(gameMode_, item ? item->getTag() : 0, false);
}

void SelectStageLayer::gameStartWithModeAndStageNumber(GameMode mode, int stage,
                                                       bool /*showHelp*/) {
    playButtonSound();
    // Stored in members because openLoading and playTouched run later, from callbacks that carry
    // no arguments.
    gameMode_ = mode;
    stage_ = stage;
    // Attempts started here always show the start overlay's help picture.
    showHelp_ = true;
    // While a notice is up, its callback opens the overlay; if the notice cannot be made, the
    // overlay opens at once and the tap is not lost.
    if (NoticeLayer::isDue()) {
        if (NoticeLayer* notice = NoticeLayer::create([this] { openLoading(); })) {
            addChild(notice, kLoadingZ);
            return;
        }
    }
    openLoading();
}

void SelectStageLayer::openLoading() {
    // This layer is handed over as the delegate whose playTouched starts the stage. Without an
    // overlay nothing could call it, so it is called directly.
    PauseLayer* loading = PauseLayer::create(this, true);
    if (!loading) {
        playTouched();
        return;
    }
    onSceneEnter(GameSceneCode::Pause);
    addChild(loading, kLoadingZ);
}

void SelectStageLayer::playTouched() {
    // Nothing on the screen may react between the start button and the fade.
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this, true);
    SoundManager* sounds = SoundManager::getInstance();
    sounds->stopBackgroundMusic();
    sounds->playSound("SE_Enter.mp3");
    SceneSwitching::replaceScene(PlaySceneFactory::create(gameMode_, stage_, showHelp_),
                                 SceneSwitching::kButtonFadeSeconds);
}

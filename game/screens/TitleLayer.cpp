/*
 * Runs the title screen: a pulsing title over its background, the menus, the icons and the best
 * score. The constructor loads the title atlas and the destructor drops it, so init can build
 * sprites from it in between. onEnter fills in the saved score and starts the music, and
 * onEnterTransitionDidFinish adds the badge once the fade is over. Taps lead to the host bridge,
 * an overlay, the sound settings or the stage select.
 */
#include "game/screens/TitleLayer.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/platform/RenderBackend.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TexturePreloader.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSceneCode.h"
#include "game/app/SceneSwitching.h"
#include "game/screens/ButtonFactory.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/OptionsLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/services/CommonFunction.h"
#include "game/services/GameViewHelper.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/SoundManager.h"
#include "host/bridge/NativeInterface.h"

namespace {
constexpr const char* kButtonSound = SceneSwitching::kButtonSound;
constexpr const char* kTitleMusic = "BGM_Title.mp3";
constexpr const char* kBestFont = "fonts/main_font_stage-export.fnt";
constexpr const char* kStageUnit = "STAGE";
constexpr const char* kSharePhrase = "このゲームこわすぎ！！ハラハラがやばいww\nベストスコア：";
constexpr const char* kShareImage = "images/share_image.png";
constexpr const char* kPreloadKey = "title atlas";

// Holds the replaceable time source behind now. While it is empty, the system time in seconds is
// used.
TitleLayer::Clock& installedClock() {
    static TitleLayer::Clock installed;
    return installed;
}

void playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound);
}

// Null items are left out, so a button that could not be made does not break its row. The menu is
// made even when no item remains, and callers use the result unchecked.
eng::Menu* addMenu(eng::Node* parent, std::initializer_list<eng::MenuItem*> items, int tag) {
    std::vector<eng::MenuItem*> present;
    for (eng::MenuItem* item : items)
        if (item)
            present.push_back(item);
    eng::Menu* menu = eng::Menu::createWithArray(present);
    parent->addChild(menu, tag, tag);
    return menu;
}

// Lets null through, so that a factory call can be wrapped without a check of its own.
eng::MenuItem* tagged(eng::MenuItem* item, int tag) {
    if (item)
        item->setTag(tag);
    return item;
}
}  // namespace

void TitleLayer::setClock(Clock clock) {
    installedClock() = std::move(clock);
}

long long TitleLayer::now() {
    return installedClock() ? installedClock()() : static_cast<long long>(std::time(nullptr));
}

eng::Scene* TitleLayer::scene() {
    return create();
}

TitleLayer::TitleLayer() {
    // Done in the constructor so that the frames are in the cache before init asks for them by
    // name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas);
}

TitleLayer::~TitleLayer() {
    // Frames and texture both go, so the atlas does not take up memory behind the other screens;
    // the next title loads it again.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kAtlas);
    eng::TextureCache::getInstance().removeTextureForKey(kAtlasTexture);
}

bool TitleLayer::init() {
    if (!eng::Scene::init())
        return false;
    winSize_ = eng::Director::getInstance().getWinSize();
    winCenter_ = {winSize_.width * 0.5f, winSize_.height * 0.5f};
    isPortrait_ = GameViewHelper::isOrientationPortrait();
    // No landscape layout is designed: a landscape title is empty.
    if (isPortrait_)
        buildPortrait();
    preloadAtlas();
    return true;
}

// Positions are mostly shares of the window: at a height of 480 the main menu lies at 144 and the
// apps menu at 81.6.
void TitleLayer::buildPortrait() {
    const float w = winSize_.width, h = winSize_.height;
    const char* backs[3] = {"title_back_1.png", "title_back_2.png", "title_back_3.png"};
    for (int i = 0; i < 3; ++i)
        if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName(backs[i])) {
            back->setAnchorPoint({0.5f, 0.5f});
            back->setPosition(winCenter_);
            // Tag and z-order rise with i, so the third picture lies over the first two.
            addChild(back, kBack1Tag + i, kBack1Tag + i);
        }

    if (eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("title_title.png")) {
        title->setScale(0.7f);
        title->setAnchorPoint({0.5f, 0.85f});
        title->setPosition(w * 0.5f, h * 0.675f);
        // ScaleTo takes absolute values, so the pulse is worked out from the scale of 0.7 set
        // above: down to 0.665 by 0.63 and back, 1.6 seconds a round. A bare 0.95 would enlarge
        // the title instead.
        const float sx = title->getScaleX(), sy = title->getScaleY();
        title->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.8f, 0.95f * sx, 0.9f * sy),
                                  eng::ScaleTo::create(0.8f, sx, sy), nullptr)));
        addChild(title, kTitleTag, kTitleTag);
    }

    // Turns a member function into a tagged button. The callback captures this, which is sound as
    // long as the button stays a child of this scene.
    auto button = [this](const char* frame, void (TitleLayer::*handler)(eng::Ref*), int tag) {
        return tagged(ButtonFactory::createFrameButton(
                          frame, [this, handler](eng::Ref* sender) { (this->*handler)(sender); }),
                      tag);
    };
    eng::Menu* main = addMenu(
        this,
        {button("title_btn_start.png", &TitleLayer::startTouched, kStartItemTag),
         button("title_btn_worldranking.png", &TitleLayer::rankingTouched, kRankingItemTag)},
        kMainMenuTag);
    main->alignItemsHorizontallyWithPadding(20.0f);
    main->setPosition(w * 0.5f, h * 0.3f);

    eng::Menu* apps = addMenu(
        this,
        {button("title_btn_moreapps.png", &TitleLayer::moreAppsTouched, kMoreAppsItemTag),
         button("title_btn_tavoro.png", &TitleLayer::tavoroMoreAppsTouched, kTavoroItemTag)},
        kAppsMenuTag);
    apps->alignItemsHorizontallyWithPadding(20.0f);
    apps->setPosition(w * 0.5f, h * 0.17f);

    // The icons come first: the options button is placed beside the help icon, and the best score
    // takes its height from the icon menu.
    eng::Menu* icons = buildIconMenu();
    buildOptionsButton(*icons);

    bestLabelPosition_ = {w - 10.0f, icons->getPositionY() + 10.0f};
    char initial[32];
    std::snprintf(initial, sizeof initial, "0 %s", kStageUnit);
    if (eng::Label* best = eng::Label::createWithBMFont(kBestFont, initial)) {
        best->setColor(eng::Color3B::RED);
        best->setOpacity(127);
        // Anchored at its right edge, so a longer score grows to the left and stays 10 units off
        // the window's edge.
        best->setAnchorPoint({1.0f, 0.5f});
        best->setPosition(bestLabelPosition_);
        addChild(best, kBestLabelTag, kBestLabelTag);
    }
    MenuNavigation::Options keys;
    keys.preferred = main->getChildByTag<eng::MenuItem>(kStartItemTag);
    MenuNavigation::addTo(this, std::move(keys));
}

eng::Menu* TitleLayer::buildIconMenu() {
    const float h = winSize_.height;
    eng::MenuItem* on = ButtonFactory::createPlainFrameButton("title_icon_speaker_on.png", "");
    eng::MenuItem* off = ButtonFactory::createPlainFrameButton("title_icon_speaker_off.png", "");
    eng::MenuItemToggle* sound = nullptr;
    // The toggle needs both faces. If one is missing, sound stays null and addMenu leaves it out
    // of the row.
    if (on && off) {
        sound = eng::MenuItemToggle::createWithCallback(
            [this](eng::Ref* sender) { soundTouched(sender); }, on, off);
        SoundManager* sounds = SoundManager::getInstance();
        // Index 0 shows the speaker on, 1 off. One muted channel is enough to show off, and the
        // next tap then turns both on.
        const bool anyOff = !sounds->getSoundEnable() || !sounds->getBackgroundMusicEnable();
        sound->setSelectedIndex(anyOff ? 1 : 0);
        sound->setTag(kSoundItemTag);
    }
    eng::MenuItem* share =
        tagged(ButtonFactory::createFrameButton(
                   "title_icon_share.png", [this](eng::Ref* sender) { twitterTouched(sender); }),
               kShareItemTag);
    eng::MenuItem* help =
        tagged(ButtonFactory::createFrameButton("title_icon_help.png",
                                                [this](eng::Ref* sender) { helpTouched(sender); }),
               kHelpItemTag);
    eng::Menu* icons = addMenu(this, {sound, share, help}, kIconMenuTag);
    icons->alignItemsHorizontallyWithPadding(10.0f);
    const float shareWidth = share ? share->getBoundingBox().size.width : 0.0f;
    const float toggleHeight = sound ? sound->getBoundingBox().size.height : 0.0f;
    // The menu is placed by its centre so that three icons as wide as the share icon, 10 apart,
    // begin 10 from the left. A width of 40 gives (50 * 3 - 10) / 2 + 10 = 80, and the row spans
    // 10 to 150.
    icons->setPosition(((shareWidth + 10.0f) * 3.0f - 10.0f) * 0.5f + 10.0f,
                       h - toggleHeight * 0.5f - 60.0f);
    return icons;
}

void TitleLayer::buildOptionsButton(const eng::Menu& icons) {
    eng::MenuItem* options =
        tagged(ButtonFactory::createFrameButton(
                   "title_icon_options.png", [this](eng::Ref* sender) { optionsTouched(sender); }),
               kOptionsItemTag);
    if (!options)
        return;
    // One icon step to the right of the last icon, at the icons' height.
    const eng::Node* help = icons.getChildByTag(kHelpItemTag);
    const float width = options->getBoundingBox().size.width;
    // The help item's box is relative to its menu, hence the added position. With its right edge
    // at 150 and an options icon 40 wide, the centre falls at 150 + 10 + 20 = 180.
    const float helpRight = help ? icons.getPositionX() + help->getBoundingBox().getMaxX() : 10.0f;
    eng::Menu* menu = addMenu(this, {options}, kOptionsMenuTag);
    menu->setPosition(helpRight + 10.0f + width * 0.5f, icons.getPositionY());
}

void TitleLayer::optionsTouched(eng::Ref*) {
    // The overlay's tag shows whether it is already open, so a repeated tap does not stack a
    // second one.
    if (getChildByTag(kOptionsTag))
        return;
    SoundManager::getInstance()->playSound(kButtonSound);
    if (OptionsLayer* options = OptionsLayer::create())
        addChild(options, kOptionsTag, kOptionsTag);
}

std::string TitleLayer::makeBestText(long long best) {
    // With no score yet the label is left blank instead of reading 0; a best of 12 gives "12
    // STAGE".
    if (best <= 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%lld %s", best, kStageUnit);
    return text;
}

std::string TitleLayer::makeShareText(long long best) {
    char text[100];
    // Cut to fit the buffer: in UTF-8 the phrase takes 81 bytes and the unit 5, which leaves room
    // for 13 digits before the closing zero.
    std::snprintf(text, sizeof text, "%s%lld%s", kSharePhrase, best, kStageUnit);
    return text;
}

void TitleLayer::onEnter() {
    eng::Scene::onEnter();
    onSceneEnter(GameSceneCode::Title);
    // Replaces the placeholder from buildPortrait with the saved score. A landscape title has no
    // label, so the cast gives null and the step is skipped.
    if (auto* best = dynamic_cast<eng::Label*>(getBestLabel()))
        best->setString(makeBestText(PrivateUserDefault::getNormalBestScore(1)));
    // The icons may be hidden here while the fade runs; onEnterTransitionDidFinish shows them in
    // any case.
    allUpperIconMenuVisible(getIsNeedToDisplay());
    SoundManager::getInstance()->playBackgroundMusic(kTitleMusic, true);
}

void TitleLayer::preloadAtlas() {
    // No other screen draws from the title's atlas, so it goes with the title and comes back
    // with it: from another screen, it decodes while the fade still shows that screen, and
    // goes up as the title enters. The first screen of a run has it decoded before its first
    // frame already; an undrawn headless run decodes it only if it draws it.
    eng::Director& director = eng::Director::getInstance();
    eng::RenderBackend* backend = director.getRenderBackend();
    eng::Texture* atlas = eng::TextureCache::getInstance().getTextureForKey(kAtlasTexture);
    if (!director.getRunningScene() || !backend || !backend->wantsTexturesAhead() || !atlas ||
        atlas->isDecoded())
        return;
    preloader_ =
        std::make_unique<eng::TexturePreloader>(std::vector<eng::RefPtr<eng::Texture>>{atlas});
    // Repeats until uploadNext answers true or the backend is gone, then unschedules itself by its
    // key. The preloader is a member because this callback uses it after the method has returned,
    // and the backend is fetched anew each time instead of keeping the earlier pointer.
    schedule(
        [this](float) {
            eng::RenderBackend* live = eng::Director::getInstance().getRenderBackend();
            if (!live || preloader_->uploadNext(*live))
                unschedule(kPreloadKey);
        },
        kPreloadKey);
}

void TitleLayer::onEnterTransitionDidFinish() {
    eng::Scene::onEnterTransitionDidFinish();
    setNewBadge();
    allUpperIconMenuVisible(true);
}

void TitleLayer::onExit() {
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    eng::Scene::onExit();
}

void TitleLayer::setNewBadge() {
    const long long last = PrivateUserDefault::getLastViewDateMoreApps();
    const long long release = static_cast<long long>(CommonFunction::getEntryReleaseDate());
    // The badge is due when the release is newer than the last visit, or when that visit is more
    // than kBadgeInterval back; exactly kBadgeInterval is not enough.
    if (!(last < release || now() - last > kBadgeInterval))
        return;
    auto* apps = getChildByTag<eng::Menu>(kAppsMenuTag);
    eng::Node* tavoro = apps ? apps->getChildByTag(kTavoroItemTag) : nullptr;
    if (!tavoro)
        return;
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("title_new.png");
    if (!badge)
        return;
    const eng::Rect box = tavoro->getBoundingBox();
    const float badgeWidth = badge->getContentSize().width;
    // The badge belongs to the scene, so the menu's position is added to the item's box. Its
    // centre lies a quarter of its width inside the button's right edge: a badge 40 wide reaches
    // 30 in and 10 out.
    badge->setPosition(apps->getPosition() +
                       eng::Vec2{box.getMaxX() - 0.25f * badgeWidth, box.getMaxY()});
    addChild(badge, kNewBadgeTag, kNewBadgeTag);
}

void TitleLayer::allUpperIconMenuVisible(bool visible) {
    // Each item is switched, not the menu itself. Without an icon menu, as in landscape, nothing
    // happens.
    if (eng::Node* icons = getChildByTag(kIconMenuTag))
        for (eng::Node* item : icons->getChildren()) item->setVisible(visible);
}

eng::Node* TitleLayer::getBestLabel() const {
    return getChildByTag(kBestLabelTag);
}

void TitleLayer::startTouched(eng::Ref* sender) {
    // Disabled before the scene is replaced, so a second tap during the fade does not start
    // another switch.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    playButtonSound();
    reportFlurryWithEvent("T_GAME_START");
    gameStart(GameModeNormal);
}

void TitleLayer::gameStart() {
    gameStart(GameModeNormal);
}

// The mode is not passed on: the stage select opens the same way for each value and keeps a mode
// of its own.
void TitleLayer::gameStart(GameMode /*mode*/) {
    SceneSwitching::replaceScene(SelectStageLayer::scene(), SceneSwitching::kButtonFadeSeconds);
}

void TitleLayer::rankingTouched(eng::Ref* /*sender*/) {
    playButtonSound();
    rankingShowLeaderBoard(1);
    reportFlurryWithEvent("T_WORLD_RANKING");
    showInterstitialAdEveryTime();
}

void TitleLayer::moreAppsTouched(eng::Ref* /*sender*/) {
    playButtonSound();
    showWallAd();
    reportFlurryWithEvent("T_RECOMMEND_BUTTON");
}

void TitleLayer::tavoroMoreAppsTouched(eng::Ref* /*sender*/) {
    playButtonSound();
    launchWebView("tavoro_appinfo");
    // The stored time is what setNewBadge compares on the next entry, so the badge stays away
    // until a newer release or until the interval has run out. The one on view is removed at once.
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(now()));
    if (getChildByTag(kNewBadgeTag))
        removeChildByTag(kNewBadgeTag);
    reportFlurryWithEvent("T_TAVORO_APPS");
}

void TitleLayer::soundTouched(eng::Ref* sender) {
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    if (!toggle)
        return;
    SoundManager* sounds = SoundManager::getInstance();
    // The toggle has already moved on when its callback runs, so the index is the new state: 0
    // turns effects and music on, anything else turns both off.
    if (toggle->getSelectedIndex() == 0) {
        sounds->setSoundEnable(true);
        sounds->setBackgroundMusicEnable(true);
        sounds->playBackgroundMusic(kTitleMusic, true);
        reportFlurryWithEvent("T_SOUND_ON");
    } else {
        sounds->setSoundEnable(false);
        sounds->setBackgroundMusicEnable(false);
        sounds->stopBackgroundMusic();
        reportFlurryWithEvent("T_SOUND_OFF");
    }
}

void TitleLayer::helpTouched(eng::Ref* /*sender*/) {
    playButtonSound();
    reportFlurryWithEvent("T_HELP");
    if (HelpLayer* help = HelpLayer::create())
        addChild(help, kHelpTag, kHelpTag);
    allUpperIconMenuVisible(true);
}

void TitleLayer::twitterTouched(eng::Ref* /*sender*/) {
    playButtonSound();
    reportFlurryWithEvent("T_TWITTER");
    // The text is a temporary that lives until this call returns, so the pointer must not be kept
    // beyond it.
    launchTwitterWithImage(makeShareText(PrivateUserDefault::getNormalBestScore(1)).c_str(),
                           kShareImage);
}

/*
 * Builds the help overlay, fades it out on request and tells the host which screen is current. The
 * close picture and the back key both lead to closeHelp, whose fades end in removeHelp; that
 * detaches the layer and then reports backCode_.
 */
#include "game/screens/HelpLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Menu.h"
#include "game/screens/ButtonFactory.h"
#include "game/services/GameViewHelper.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuNavigation.h"
#include "game/services/VisibleRect.h"
#include "host/bridge/NativeInterface.h"

HelpLayer::~HelpLayer() = default;

bool HelpLayer::init() {
    if (!eng::Layer::init())
        return false;
    onSceneEnter(GameSceneCode::Help);
    backCode_ = GameSceneCode::Title;
    const eng::Vec2 centre = VisibleRect::center();

    eng::MenuItemSprite* close = ButtonFactory::createPlainFrameButton(
        "help_back.png", "help_back.png", [this](eng::Ref* sender) { closeHelp(sender); });
    // The menu is added even without a close picture, so closeHelp still has a child whose fade
    // ends in removeHelp, and the back key keeps working.
    eng::Menu* menu = close ? eng::Menu::createWithItem(close) : eng::Menu::create();
    menu->setPosition(centre);
    addChild(menu, kCloseMenuTag, kCloseMenuTag);

    if (eng::Sprite* page = eng::Sprite::createWithSpriteFrameName("help_help.png")) {
        const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
        page->setPosition(centre);
        // The smaller rate keeps the page's proportions; the larger one could push it past the
        // screen on the other axis.
        page->setScale(std::min(rate.x, rate.y));
        addChild(page, kPageTag, kPageTag);
        pages_.emplace_back(page);
    }
    MenuNavigation::Options keys;
    keys.back = [this] { closeHelp(nullptr); };
    MenuNavigation::addTo(this, std::move(keys));
    return true;
}

void HelpLayer::closeHelp(eng::Ref* /*sender*/) {
    // Every fade ends the overlay; removal stops the others, so whichever ends first is the
    // only one that gets there.
    if (eng::Node* menu = getChildByTag(kCloseMenuTag))
        menu->runAction(eng::Sequence::create(
            eng::FadeOut::create(0.3f), eng::CallFunc::create([this] { removeHelp(); }), nullptr));
    // The page's 0.2 s fade ends before the menu's 0.3 s one, so it normally triggers the removal;
    // without a page the menu's does.
    for (int tag : {static_cast<int>(kPageTag), kPageTag + 1})
        if (eng::Node* child = getChildByTag(tag))
            child->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f),
                                                   eng::CallFunc::create([this] { removeHelp(); }),
                                                   nullptr));
}

void HelpLayer::removeHelp() {
    // Repeated taps can queue several fades; once detached, later calls stop here and the host
    // hears the code once.
    if (!getParent())
        return;
    const int code = backCode_;
    // Keeps us alive through the report: removal may drop the last reference.
    eng::RefPtr<HelpLayer> self(this);
    removeFromParentAndCleanup(true);
    onSceneEnter(code);
}

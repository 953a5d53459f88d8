/*
 * Builds an item menu whose listener does not swallow touches, and follows one finger from press
 * to drag. A touch the base menu accepts records its start point, and later moves either cancel
 * the press for good or hand it to the item now under the finger.
 */
#include "game/services/MenuUnswallowsTouches.h"

#include "engine/events/Touch.h"
#include "engine/scene/Create.h"

MenuUnswallowsTouches* MenuUnswallowsTouches::createWithArray(
    const std::vector<eng::MenuItem*>& items) {
    auto* menu = new MenuUnswallowsTouches();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuUnswallowsTouches::initWithArray(const std::vector<eng::MenuItem*>& items) {
    // The base menu fills the window, centres itself, cascades colour and opacity and adds
    // the items with their index as z-order.
    if (!Menu::init(items))
        return false;
    // The listener is fetched after the base init, which has to succeed first.
    getTouchListener()->setSwallowTouches(false);
    return true;
}

bool MenuUnswallowsTouches::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!Menu::onTouchBegan(touch, event))
        return false;
    // Cleared for each accepted touch, because a cancelled drag leaves it set and would make the
    // next touch ignore its moves.
    moved_ = false;
    touchStart_ = touch->getLocation();
    return true;
}

void MenuUnswallowsTouches::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (moved_)
        return;
    eng::MenuItem* under = getItemForTouch(touch);
    eng::MenuItem* pressed = getSelectedItem();
    if (under && under == pressed) {
        // Squared lengths avoid a square root. An item 80 high gives a limit of 20, so a drag of
        // 21 cancels (441 > 400) and one of exactly 20 does not.
        const float limit = pressed->getBoundingBox().size.height / 4.0f;
        if (touch->getLocation().distanceSquared(touchStart_) > limit * limit) {
            pressed->unselected();
            setSelectedItem(nullptr);
            moved_ = true;
        }
        return;
    }
    // The finger has left the pressed item: release that one and press whatever is underneath,
    // which may be nothing. touchStart_ stays where the touch began.
    if (under != pressed) {
        if (pressed)
            pressed->unselected();
        setSelectedItem(under);
        if (under)
            under->selected();
    }
}

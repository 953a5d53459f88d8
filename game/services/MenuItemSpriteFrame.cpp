/*
 * A menu item built from sprite-frame names that scales and tints while pressed. The create
 * overloads all lead to one init, which makes the images. A press saves the scale and colour at
 * rest, and release or activation brings them back, so selected must come before either. Press and
 * release scaling share one action tag, by which each step finds and stops the one before it.
 */
#include "game/services/MenuItemSpriteFrame.h"

#include "engine/actions/TransformActions.h"
#include "engine/scene/Create.h"
#include "engine/scene/Sprite.h"

namespace {
eng::Node* imageFor(const std::string& frameName) {
    // An empty name means the item has no image for that state.
    return frameName.empty() ? nullptr : eng::Sprite::createWithSpriteFrameName(frameName);
}
}  // namespace

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal,
                                                 const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal,
                                                 const std::string& selected,
                                                 const std::string& disabled, Callback callback) {
    return eng::createAndInit<MenuItemSpriteFrame>(normal, selected, disabled, std::move(callback));
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal,
                                                 const std::string& selected,
                                                 const std::string& disabled) {
    return create(normal, selected, disabled, Callback{});
}

bool MenuItemSpriteFrame::init(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback) {
    return MenuItemSprite::init(imageFor(normal), imageFor(selected), imageFor(disabled),
                                std::move(callback));
}

void MenuItemSpriteFrame::runPressScale(float sx, float sy) {
    eng::Action* scale = eng::ScaleTo::create(kPressSeconds, sx, sy);
    // The tag lets a later press, release or activation find this action while it is still
    // running.
    scale->setTag(kPressActionTag);
    runAction(scale);
}

void MenuItemSpriteFrame::selected() {
    MenuItemSprite::selected();
    if (!isEnabled())
        return;
    if (eng::Action* pressing = getActionByTag(kPressActionTag)) {
        // A press that begins while the last one is still easing back keeps the rest state
        // of the first: the scale in between is not a rest.
        stopAction(pressing);
    } else {
        // Saved before the scaling starts, so release returns to whatever scale and colour the
        // item had, not to fixed values.
        restScale_ = {getScaleX(), getScaleY()};
        restColor_ = getColor();
    }
    // The ratio multiplies the rest scale, not the current one, so quick repeated presses do not
    // add up: at rest scale 2, a ratio of 0.9 aims for 1.8 each time.
    runPressScale(selectedScaleRatio_ * restScale_.x, selectedScaleRatio_ * restScale_.y);
    setColor(selectedColor_);
}

void MenuItemSpriteFrame::unselected() {
    MenuItemSprite::unselected();
    if (!isEnabled())
        return;
    // An unfinished press scale would otherwise run alongside the release and pull the item the
    // other way.
    stopActionByTag(kPressActionTag);
    runPressScale(restScale_.x, restScale_.y);
    setColor(restColor_);
}

void MenuItemSpriteFrame::activate() {
    if (isEnabled()) {
        // Rest is restored at once rather than eased, and before the base class activates, so
        // whatever activation triggers finds the item at its normal scale and colour. The running
        // action has to stop first, or its next step would overwrite the scale.
        stopActionByTag(kPressActionTag);
        setScale(restScale_.x, restScale_.y);
        setColor(restColor_);
    }
    MenuItemSprite::activate();
}

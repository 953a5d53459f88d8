/*
 * Turns one finger's touch into presses on menu items and lays the items out in a column or row. A
 * touch that begins on a usable item is claimed and tracked; moves shift the selection, and the
 * end or cancel of the touch clears it, with activation only at the end. The selection is held by
 * reference, because an item or the whole menu may be removed during a press or by the callback it
 * triggers.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace eng {

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    const Size win = Director::getInstance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    for (MenuItem* item : items) addChild(item, z++);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Children are kept in drawing order, so walking backwards finds the front-most item first
    // where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // Testing in the item's own space takes its rotation and scale into account, and those of
        // its ancestors.
        const Vec2 local = item->convertToNodeSpace(location);
        if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one finger is tracked a second one is refused, so it cannot replace the selection.
    if (tracking_ || !isVisible() || !enabled_)
        return false;
    // isVisible() is asked of each ancestor too, since a hidden one keeps the whole menu from
    // being drawn.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_)
        return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::dropRemovedSelection() {
    if (selectedItem_ && selectedItem_->getParent() != this)
        selectedItem_.reset();
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    dropRemovedSelection();
    MenuItem* current = getItemForTouch(touch);
    if (current == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    // The item's callback may remove this menu, which has to outlive the call.
    RefPtr<Menu> keep(this);
    tracking_ = false;
    dropRemovedSelection();
    // Tracking is ended and the selection moved out before the callback runs, so an onExit()
    // caused by it finds no press to undo.
    if (RefPtr<MenuItem> item = std::move(selectedItem_)) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    RefPtr<Menu> keep(this);
    tracking_ = false;
    if (RefPtr<MenuItem> item = std::move(selectedItem_))
        item->unselected();
}

void Menu::onExit() {
    // A menu leaving mid-press forgets it, so it answers touches again when it returns.
    if (tracking_) {
        if (RefPtr<MenuItem> item = std::move(selectedItem_))
            item->unselected();
        tracking_ = false;
    }
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Three items 40 high with
    // padding 5 give -5 + 3 * 45 = 130, so y starts at 65 and the centres land at 45, 0 and -45.
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Widths of 100 and 60 with padding 10 total 170; x starts at -85 and the centres land at -35
    // and 55.
    float width = -padding;
    for (Node* child : getChildren())
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

}  // namespace eng

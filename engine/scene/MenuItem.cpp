/*
 * Implements the pressable items a menu drives: the menu calls selected, unselected and activate,
 * and the item changes its look or runs its callback. The image variant keeps up to three child
 * images and switches their visibility. The toggle variant holds all its sub-items by reference
 * but has just the current one as a child, and forwards the pressed look to it.
 */
#include "engine/scene/MenuItem.h"

namespace eng {

namespace {
constexpr int kNormalImageTag = 0x4e4f524d;
constexpr int kSelectedImageTag = 0x53454c45;
constexpr int kDisabledImageTag = 0x44495341;
}  // namespace

// --- MenuItem -------------------------------------------------------------------------------

bool MenuItem::init(Callback callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove this item (or its whole menu).
    RefPtr<MenuItem> keep(this);
    // The callback is copied because it may call setCallback() on this item, which would replace
    // the function while it runs.
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    const Size size = getContentSize();
    const Vec2 anchor = getAnchorPoint();
    // Scale and rotation are not counted. An item at (100, 50), 40 by 20 with a middle anchor,
    // gives an origin of (80, 40).
    return {getPosition() - Vec2{size.width * anchor.x, size.height * anchor.y}, size};
}

// --- MenuItemSprite -------------------------------------------------------------------------

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::init(std::move(callback)))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (normal_)
        setContentSize(normal_->getContentSize());
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the image a slot already holds must stop here, since it is still a child of this
    // item. A new image must have no parent; null empties the slot.
    if (slot == image)
        return;
    if (image) {
        addChild(image, 0, tag);
        // With a zero anchor, an image at (0, 0) has its lower-left corner on the item's own.
        image->setAnchorPoint({0, 0});
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalImageTag);
    if (normal_)
        setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedImageTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledImageTag);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!normal_)
        return;
    if (disabled_)
        disabled_->setVisible(false);
    if (selectedImage_) {
        normal_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        // Without a selected image the normal one stays up, so a press never leaves the item
        // blank.
        normal_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!normal_)
        return;
    normal_->setVisible(true);
    if (selectedImage_)
        selectedImage_->setVisible(false);
    if (disabled_)
        disabled_->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Repeating the current state changes nothing, so an item shown as pressed keeps that look.
    if (isEnabled() != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

void MenuItemSprite::updateImagesVisibility() {
    const bool enabled = isEnabled();
    // A disabled item without a disabled image goes on showing its normal one.
    if (normal_)
        normal_->setVisible(enabled || !disabled_);
    if (selectedImage_)
        selectedImage_->setVisible(false);
    if (disabled_)
        disabled_->setVisible(!enabled);
}

// --- MenuItemToggle -------------------------------------------------------------------------

bool MenuItemToggle::init(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::init(std::move(callback)))
        return false;
    for (MenuItem* item : items) subItems_.emplace_back(item);
    selectedIndex_ = 0;
    if (!subItems_.empty())
        setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item)
        return;
    subItems_.emplace_back(item);
    if (!shown_)
        setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size())
        return;
    // The outgoing sub-item is detached without cleanup, so its actions and timers are kept;
    // subItems_ keeps it alive for its next turn.
    if (shown_) {
        removeChild(shown_, false);
        shown_ = nullptr;
    }
    selectedIndex_ = index;
    MenuItem* item = subItems_[index].get();
    addChild(item, 0);
    shown_ = item;
    const Size size = item->getContentSize();
    setContentSize(size);
    // A menu item's anchor is its middle, so this centres it in the toggle, which has just taken
    // its size.
    item->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate() {
    // Checked here as well as in the base method, because the index would otherwise advance on a
    // disabled toggle.
    if (!isEnabled())
        return;
    // The index wraps: with three sub-items, 2 goes to (2 + 1) % 3 = 0. The callback that follows
    // already sees the new index.
    if (!subItems_.empty())
        setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem())
        item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // The menu calls this before activate(), so the sub-item that was pressed is reset before the
    // toggle moves on.
    if (MenuItem* item = getSelectedItem())
        item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, so they have the right state when their turn comes.
    for (auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace eng

/*
 * Builds menu buttons from sprite frame names, with the pressed look made by tinting the same
 * picture gray instead of using a second image. Two of the makers return the game's own frame
 * item, the third an engine item put together from separate sprites.
 */
#include "game/screens/ButtonFactory.h"

#include <utility>

#include "engine/scene/Sprite.h"
#include "game/services/MenuItemSpriteFrame.h"

namespace {
// Passes a missing frame on as null, leaving the caller to decide whether the button can do
// without it.
eng::Sprite* graySprite(const std::string& frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(eng::Color3B::GRAY);
    return sprite;
}
}  // namespace

namespace ButtonFactory {

MenuItemSpriteFrame* createFrameButton(const std::string& frame, eng::MenuItem::Callback callback) {
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, std::move(callback));
    // The tint is set only on the selected state, so the normal picture keeps its colours.
    if (button)
        button->setSelectedColor(eng::Color3B::GRAY);
    return button;
}

MenuItemSpriteFrame* createPlainFrameButton(const std::string& normal, const std::string& selected,
                                            eng::MenuItem::Callback callback) {
    return MenuItemSpriteFrame::create(normal, selected, std::move(callback));
}

eng::MenuItemSprite* createGraySelectedItem(const std::string& frame, bool withDisabled,
                                            eng::MenuItem::Callback callback) {
    // Each state gets a sprite of its own from the one frame, because the tint belongs to the
    // sprite and a node can have only one parent.
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameName(frame);
    eng::Sprite* selected = graySprite(frame);
    eng::Sprite* disabled = withDisabled ? graySprite(frame) : nullptr;
    // A missing disabled picture counts as a failure only when it was asked for; otherwise null is
    // passed on as the item's disabled image.
    if (!normal || !selected || (withDisabled && !disabled))
        return nullptr;
    return eng::MenuItemSprite::create(normal, selected, disabled, std::move(callback));
}

}  // namespace ButtonFactory

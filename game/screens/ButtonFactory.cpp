#include "game/screens/ButtonFactory.h"

#include <utility>

#include "engine/scene/Sprite.h"

namespace {
eng::Sprite* graySprite(const std::string& frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(eng::Color3B::GRAY);
    return sprite;
}
}  // namespace

namespace ButtonFactory {

eng::MenuItemSprite* createFrameButton(const std::string& frame, eng::MenuItem::Callback callback) {
    return createGraySelectedItem(frame, false, std::move(callback));
}

eng::MenuItemSprite* createPlainFrameButton(const std::string& frame,
                                            eng::MenuItem::Callback callback) {
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameName(frame);
    if (!normal)
        return nullptr;
    return eng::MenuItemSprite::create(normal, nullptr, nullptr, std::move(callback));
}

eng::MenuItemSprite* createGraySelectedItem(const std::string& frame, bool withDisabled,
                                            eng::MenuItem::Callback callback) {
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameName(frame);
    eng::Sprite* selected = graySprite(frame);
    eng::Sprite* disabled = withDisabled ? graySprite(frame) : nullptr;
    if (!normal || !selected || (withDisabled && !disabled))
        return nullptr;
    return eng::MenuItemSprite::create(normal, selected, disabled, std::move(callback));
}

}  // namespace ButtonFactory

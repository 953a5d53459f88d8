#pragma once

// The buttons of the front-end screens, made in one place so every screen presses alike.

#include <string>

#include "engine/scene/MenuItem.h"

class MenuItemSpriteFrame;

namespace ButtonFactory {

// The screens' usual button: one frame for the normal and the pressed image, gray while
// pressed.
MenuItemSpriteFrame* createFrameButton(const std::string& frame, eng::MenuItem::Callback callback);
// A frame button with no pressed colour; an empty `selected` gives no pressed image.
MenuItemSpriteFrame* createPlainFrameButton(const std::string& normal, const std::string& selected,
                                            eng::MenuItem::Callback callback = {});
// An engine sprite item: the picture untinted when normal, a gray copy when selected and,
// when `withDisabled`, when disabled. Null when the frame is missing.
eng::MenuItemSprite* createGraySelectedItem(const std::string& frame, bool withDisabled,
                                            eng::MenuItem::Callback callback);

}  // namespace ButtonFactory

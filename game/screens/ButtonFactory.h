#pragma once

// The buttons of the front-end screens, made in one place so every screen presses alike.
// Frame buttons show the same frame normal and pressed and take gray while pressed;
// gray-selected sprite buttons show a gray-tinted copy of their picture while pressed.

#include <string>

#include "engine/scene/MenuItem.h"

namespace ButtonFactory {

// A button of one sprite frame that turns gray while pressed. Null when the frame is missing.
eng::MenuItemSprite* createFrameButton(const std::string& frame, eng::MenuItem::Callback callback);
// A frame button without a pressed look (the sound toggle's two states).
eng::MenuItemSprite* createPlainFrameButton(const std::string& frame,
                                            eng::MenuItem::Callback callback = {});
// An engine sprite item: the picture untinted when normal, a gray copy when selected and,
// when `withDisabled`, when disabled. Null when the frame is missing.
eng::MenuItemSprite* createGraySelectedItem(const std::string& frame, bool withDisabled,
                                            eng::MenuItem::Callback callback);

}  // namespace ButtonFactory

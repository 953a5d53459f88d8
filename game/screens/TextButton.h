#pragma once

// A button drawn from a plain panel and a line of text, for the overlays whose labels change
// (the options' values and switches): the panel lightens while pressed.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace TextButton {

constexpr float kFontSize = 12.0f;

// Null when the font cannot be read.
eng::MenuItemSprite* create(const std::string& text, eng::Size size,
                            eng::MenuItem::Callback callback);
// Changes the text of a button made by create (both of its images).
void setText(eng::MenuItem* button, const std::string& text);
// The button's text, empty for anything create did not make.
std::string getText(const eng::MenuItem* button);

// A plain line of text in the overlays' font, anchored at `anchor`.
eng::Node* createLabel(const std::string& text, float fontSize, eng::Vec2 anchor);

}  // namespace TextButton

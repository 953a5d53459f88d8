#pragma once

// Shared by the actor classes: show a cached sprite frame without going through
// Sprite::initWithSpriteFrame, which calls init() again and would recurse into the actors'
// own init overrides.

#include <string>

#include "engine/scene/Sprite.h"

namespace actors {

// False (the miss is reported by the frame cache) when the frame is not loaded.
bool showFrame(eng::Sprite& sprite, const std::string& frameName);

}  // namespace actors

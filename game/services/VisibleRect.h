#pragma once

// Anchor points of the visible screen area. Every query first refreshes the rectangle from
// the director's view, so it follows a resized window.

#include "engine/base/Geometry.h"

class VisibleRect {
  public:
    static eng::Rect getVisibleRect();
    static eng::Vec2 left();
    static eng::Vec2 right();
    static eng::Vec2 top();
    static eng::Vec2 bottom();
    static eng::Vec2 center();
    static eng::Vec2 leftTop();
    static eng::Vec2 rightTop();
    static eng::Vec2 leftBottom();
    static eng::Vec2 rightBottom();
};

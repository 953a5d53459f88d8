/*
 * Turns the director's current visible rectangle into corner, edge and centre points. Each query
 * copies the rectangle into one shared static and does its sums on that copy. The answers are
 * returned by value, so a kept point goes stale once the view changes and has to be asked for
 * again.
 */
#include "game/services/VisibleRect.h"

#include "engine/director/Director.h"

namespace {
eng::Rect& visibleRect() {
    static eng::Rect rect;
    return rect;
}

// The reference leads to the shared static, which the next query overwrites, so callers read their
// numbers out of it at once.
const eng::Rect& refreshed() {
    visibleRect() = eng::Director::getInstance().getVisibleRect();
    return visibleRect();
}
}  // namespace

eng::Rect VisibleRect::getVisibleRect() {
    return refreshed();
}

eng::Vec2 VisibleRect::left() {
    const eng::Rect& r = refreshed();
    return {r.origin.x, r.origin.y + r.size.height / 2};
}

eng::Vec2 VisibleRect::right() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

// The y axis grows upwards: origin (0, 60) with size 960 x 520 gives a top of (480, 580).
eng::Vec2 VisibleRect::top() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

eng::Vec2 VisibleRect::bottom() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width / 2, r.origin.y};
}

eng::Vec2 VisibleRect::center() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

eng::Vec2 VisibleRect::leftTop() {
    const eng::Rect& r = refreshed();
    return {r.origin.x, r.origin.y + r.size.height};
}

eng::Vec2 VisibleRect::rightTop() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}

eng::Vec2 VisibleRect::leftBottom() {
    return refreshed().origin;
}

eng::Vec2 VisibleRect::rightBottom() {
    const eng::Rect& r = refreshed();
    return {r.origin.x + r.size.width, r.origin.y};
}

/*
 * Creates finger markers sized like their parent and picks a colour from the touch id.
 */
#include "game/play/TouchPoint.h"

#include <array>

TouchPoint* TouchPoint::touchPointWithParent(eng::Node* parent) {
    return eng::createAndInit<TouchPoint>(parent);
}

bool TouchPoint::init(eng::Node* parent) {
    if (!eng::Node::init())
        return false;
    // The parent only lends its size here; the caller still has to add the marker as a child.
    if (parent)
        setContentSize(parent->getContentSize());
    setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    return true;
}

eng::Color3B TouchPoint::colorForTouchId(int id) {
    static const std::array<eng::Color3B, 5> kColors{eng::Color3B::YELLOW, eng::Color3B::BLUE,
                                                     eng::Color3B::GREEN, eng::Color3B::RED,
                                                     eng::Color3B::MAGENTA};
    // Negative ids are caught before the cast to an unsigned index. Id 4 gives magenta, while 5
    // and -1 give white.
    if (id < 0 || id >= static_cast<int>(kColors.size()))
        return eng::Color3B::WHITE;
    return kColors[static_cast<std::size_t>(id)];
}

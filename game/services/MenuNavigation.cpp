/*
 * Creates a focus navigator for a screen, gives it the back action, pause behaviour and preferred
 * item from the options, then adds it as a child; a null screen or failed creation gives null.
 */
#include "game/services/MenuNavigation.h"

#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace MenuNavigation {

eng::FocusNavigator* addTo(eng::Node* screen, Options options) {
    if (!screen)
        return nullptr;
    eng::FocusNavigator* nav = eng::FocusNavigator::create(screen);
    if (!nav)
        return nullptr;
    nav->setBackCallback(std::move(options.back));
    nav->setPauseIsBack(options.pauseIsBack);
    nav->setPreferredItem(options.preferred);
    screen->addChild(nav, kNavigatorZOrder);
    return nav;
}

}  // namespace MenuNavigation

/*
 * Reads the player's reduced-flashing option and rations flashes per source. Each granted flash
 * raises a shared count and runs an action on the clock node that lowers it one second later; a
 * refused flash changes nothing.
 */
#include "game/services/FlashSafety.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "game/services/PlayerOptions.h"

namespace flash_safety {

bool reduced() {
    return PlayerOptions::getReducedFlashing();
}

bool FlashBudget::tryFlash(eng::Node& clock) {
    if (*recent_ >= kMaxFlashesPerSecond) {
        ENG_LOG_DEBUG("flash", "flash left out: %d in the last second", *recent_);
        return false;
    }
    ++*recent_;
    // The action holds its own share of the counter, so the number outlives the budget if the
    // action does.
    const auto makeForget = [recent = recent_] {
        return eng::Sequence::create(eng::DelayTime::create(1.0f),
                                     eng::CallFunc::create([recent] { --*recent; }));
    };
    for (auto& forget : forgets_)
        if (!forget.isBusy()) {
            clock.runAction(forget.get(0, makeForget));
            return true;
        }
    // With every kept action busy, a fresh one is run; otherwise this flash would stay counted for
    // good.
    clock.runAction(makeForget());
    return true;
}

}  // namespace flash_safety

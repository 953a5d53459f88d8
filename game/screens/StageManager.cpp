/*
 * Reads and advances the highest open stage held in the settings.
 */
#include "game/screens/StageManager.h"

#include "game/services/PrivateUserDefault.h"

int StageManager::getUnlockedStage() {
    const int stored = PrivateUserDefault::getUnlockedStage();
    return stored > 0 ? stored : 1;
}

bool StageManager::isFinalStage(int stage) {
    return stage == kFinalStage;
}

bool StageManager::unlockNextStage(int stage) {
    // With stage 5 the highest open, clearing 5 stores 6 and replaying 4 stores nothing.
    if (isFinalStage(stage) || stage < getUnlockedStage())
        return false;
    PrivateUserDefault::setUnlockedStage(stage + 1);
    return true;
}

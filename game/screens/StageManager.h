#pragma once

// Which stages are open. Stage 1 always is; clearing the highest open stage opens the next.
// The highest open stage lives in the stored settings.

class StageManager {
  public:
    static constexpr int kFinalStage = 30;

    // The stored value, or 1 when nothing above 0 is stored.
    static int getUnlockedStage();
    static bool isFinalStage(int stage);
    // Stores stage + 1 (flushed) and answers true, unless the stage is the last one or below
    // the highest open stage.
    static bool unlockNextStage(int stage);
};

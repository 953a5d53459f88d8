#pragma once

// The code of the current screen, reported to the host through onSceneEnter() when a screen
// is entered or an overlay opens. The numbers are what the host receives: never renumber.

struct GameSceneCode {
    enum Code : int {
        Game = 0,
        Title = 1,
        Result = 2,
        Help = 3,
        // Also the loading overlay before a stage.
        Pause = 4,
        StageSelect = 5,
    };
};

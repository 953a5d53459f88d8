#pragma once

// Which best-score table an attempt writes. Every front-end screen starts attempts in the
// normal mode.
enum GameMode {
    GameModeNormal = 0,
    GameModePremium = 1,
};

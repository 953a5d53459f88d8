#pragma once

// Raw renderings, before trimming and normalising (see SoundCatalog). Loops come back already
// seamless, exactly one period long.

#include "Signal.h"

namespace synth {

// Steps and wet sounds; `take` picks one of a few slightly different takes of a step.
Buffer renderFootLeft(int take);
Buffer renderFootRight(int take);
Buffer renderBloodSplat();         // SE_Blood1: something heavy drops into blood
Buffer renderBloodStep(int take);  // SE_Blood2: a step in a pool of blood
Buffer renderHandsStep(int take);  // SE_Blood4: a step on a floor of hands

// Voices.
Buffer renderScream();
Buffer renderGhost();
Buffer renderLaugh();
Buffer renderBaby();
Buffer renderDie();
Buffer renderMouthDie();

// Things in the ward.
Buffer renderThunder();
Buffer renderKnife();
Buffer renderLocker();
Buffer renderLockerLoop();
Buffer renderMoveBed();
Buffer renderOpenSlow();
Buffer renderHeartBeat();

// Interface and stingers.
Buffer renderButton();
Buffer renderEnter();
Buffer renderClear();
Buffer renderGameOver();
Buffer renderGetItem();
Buffer renderGetKey();
Buffer renderUseItem();
Buffer renderCutInHorror4();
Buffer renderCutInHorror6();

// Music.
Buffer renderTitleMusic();
Buffer renderInGameMusic();
Buffer renderResultMusic();

}  // namespace synth

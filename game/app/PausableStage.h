#pragma once

// What the application asks of the running scene when the app goes to the background: a
// scene that runs a stage attempt implements this, every other scene does not.

class PausableStage {
  public:
    virtual ~PausableStage() = default;

    // The tap-to-start overlay is gone and play has begun.
    virtual bool getIsGameStart() const = 0;
    virtual bool getIsGameOver() const = 0;
    // Opens the pause overlay (once, however often it is called), disables the stage's
    // inputs and pauses the music.
    virtual void pauseGame(bool fromButton) = 0;
};

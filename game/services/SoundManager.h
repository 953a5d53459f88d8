#pragma once

// The one front end through which the game plays music and effects. Adds the player's three
// switches (music, effects, vibration), kept in the store, and remembers the id of the last
// effect started from each file so it can be stopped by name. Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>

class SoundManager {
  public:
    using PlayingMap = std::unordered_multimap<std::string, unsigned>;

    // Told of every effect that starts and stops (the captions listen). Not owned.
    class EffectObserver {
      public:
        virtual void effectStarted(const std::string& file, unsigned id, bool loop) = 0;
        // kEveryEffect when all of them stop at once.
        virtual void effectStopped(unsigned id) = 0;

      protected:
        ~EffectObserver() = default;
    };

    static SoundManager* getInstance();
    static void destroyInstance();

    virtual ~SoundManager() = default;

    // Reads the three switches; a missing key means on.
    bool init();

    unsigned playSound(const char* file);
    // 0 and nothing recorded while effects are off.
    unsigned playSound(const char* file, bool loop);
    // For sounds heard over and over (footsteps): one of the file's takes, never the one it
    // played last, at a gain a little under full, both drawn from the seeded random source.
    // Recorded under `file`, like playSound; 0 while effects are off.
    unsigned playSoundVaried(const char* file);
    // Works whatever the switches say.
    void stopSound(unsigned id);
    // Does nothing while effects are off.
    void stopSound(const char* file);
    void pauseAllSound();
    void resumeAllSound();
    void stopAllSound();
    void preLoadSound(const char* file);
    void setSoundVolume(float volume);

    void playBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop);
    void pauseBackgroundMusic();
    // The file stays loaded.
    void stopBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void preLoadBackgroundMusic(const char* file);
    void setBackgroundMusicVolume(float volume);

    void pauseAll();
    void resumeAll();
    void stopAll();

    void setSoundEnable(bool on);
    void setBackgroundMusicEnable(bool on);
    void setVibrateEnable(bool on);
    bool getSoundEnable() const { return !soundOff_; }
    bool getBackgroundMusicEnable() const { return !musicOff_; }
    bool getVibrateEnable() const { return !vibrateOff_; }

    // The music and effect switches are written without a flush: they reach the disk with
    // the next flushed write of the store. Vibration is flushed at once.
    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();

    // No device vibrates on the desktop.
    void vibrate() {}

    const PlayingMap& getPlaying() const { return playing_; }

    // One observer at a time; null removes it.
    void setEffectObserver(EffectObserver* observer) { observer_ = observer; }
    EffectObserver* getEffectObserver() const { return observer_; }

    static constexpr unsigned kEveryEffect = 0;

    // The quietest a varied sound is played (about -2 dB).
    static constexpr float kVariedMinGain = 0.8f;

    static constexpr const char* kMusicStateKey = "music_state";
    static constexpr const char* kSoundStateKey = "sound_state";
    static constexpr const char* kVibrateStateKey = "vibrate_state";

  private:
    SoundManager() = default;
    void recordPlaying(const char* file, unsigned id, bool loop);

    bool musicOff_ = false;
    bool soundOff_ = false;
    bool vibrateOff_ = false;
    PlayingMap playing_;
    EffectObserver* observer_ = nullptr;
    // The take each varied sound played last.
    std::unordered_map<std::string, std::size_t> lastTake_;
};

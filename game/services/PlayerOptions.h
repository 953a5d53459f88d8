#pragma once

// The player's comfort and accessibility options: music and effects volume, brightness,
// reduced flashing, captions of the sounds that carry the scares, and whether the content
// notice has been read. Kept in the store under keys of their own; a missing value is its
// default, a damaged or out-of-range one falls back to its default with a log line. Main
// thread only.

#include <string>

class PlayerOptions {
  public:
    static constexpr int kMaxPercent = 100;
    static constexpr int kPercentStep = 10;
    static constexpr int kDefaultVolume = 100;
    static constexpr int kDefaultBrightness = 0;

    static constexpr const char* kMusicVolumeName = "OptionMusicVolume";
    static constexpr const char* kEffectsVolumeName = "OptionEffectsVolume";
    static constexpr const char* kBrightnessName = "OptionBrightness";
    static constexpr const char* kReducedFlashingName = "OptionReducedFlashing";
    static constexpr const char* kCaptionsName = "OptionCaptions";
    static constexpr const char* kNoticeSeenName = "OptionNoticeSeen";
    // Dispatched (no data) after every change, so what is on screen can follow at once.
    static constexpr const char* kChangedEvent = "player_options_changed";

    // Percent, 0 to 100.
    static int getMusicVolume();
    static void setMusicVolume(int percent);
    static int getEffectsVolume();
    static void setEffectsVolume(int percent);
    // 0 is the game's own darkness; 100 lifts the shade by MaskSprite's largest lift.
    static int getBrightness();
    static void setBrightness(int percent);
    static bool getReducedFlashing();
    static void setReducedFlashing(bool on);
    static bool getCaptions();
    static void setCaptions(bool on);
    static bool getNoticeSeen();
    static void setNoticeSeen(bool seen);

    // Hands both volumes to the sound manager (at start-up and after every change).
    static void applyVolumes();

  private:
    static int readPercent(const char* name, int fallback);
    static bool readFlag(const char* name, bool fallback);
    static void write(const char* name, int value);
};

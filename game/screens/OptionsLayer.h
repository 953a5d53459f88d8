#pragma once

// The options overlay, opened from the title and from the pause overlay: music and effects
// volume, brightness, reduced flashing and captions. Every change is stored at once and takes
// effect at once. Blocks the screen beneath; CLOSE (or Esc / B) removes it.

#include "game/screens/ModalLayer.h"

namespace eng {
class Menu;
class MenuItem;
}  // namespace eng

class OptionsLayer : public ModalLayer {
  public:
    enum Tag {
        kShadeTag = 1,
        kPanelTag = 2,
        kMenuTag = 3,
        kMusicValueTag = 10,
        kEffectsValueTag = 11,
        kBrightnessValueTag = 12,
        // Items of the menu.
        kMusicDownTag = 20,
        kMusicUpTag = 21,
        kEffectsDownTag = 22,
        kEffectsUpTag = 23,
        kBrightnessDownTag = 24,
        kBrightnessUpTag = 25,
        kReducedFlashingTag = 26,
        kCaptionsTag = 27,
        kCloseTag = 28,
    };
    // Where the title and the pause overlay put it.
    static constexpr int kZOrder = 60;

    static OptionsLayer* create() { return eng::createAndInit<OptionsLayer>(); }
    bool init() override;

    eng::Menu* getMenu() const;
    eng::MenuItem* getItem(int tag) const;
    // The text of a value (kMusicValueTag ...).
    std::string getValueText(int tag) const;

    // "ON" / "OFF" for a switch, "70%" for a percentage.
    static std::string switchText(bool on);
    static std::string percentText(int percent);

  private:
    void addRow(float y, const char* name);
    void addStepper(float y, int valueTag, int downTag, int upTag, int (*get)(), void (*set)(int));
    void refresh();
};

#pragma once

// The notice shown when the player tries a padlocked exit door without its key: a text frame
// with the locked-door message in its middle.

#include "engine/scene/Sprite.h"

class DoorMessageSprite : public eng::Sprite {
  public:
    static DoorMessageSprite* create() { return eng::createAndInit<DoorMessageSprite>(); }

    // False when "main_frame_text.png" or "main_text_1.png" is not loaded.
    bool init() override;
    eng::Sprite* getText() const { return text_; }
    // The world removes the notice itself once it has faded.
    void selfRemove() {}

  private:
    eng::Sprite* text_ = nullptr;  // child
};

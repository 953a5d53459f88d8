#pragma once

// A layer that shows a joystick with a background picture under a thumb picture. The layer's
// position is the joystick's centre. Setting the joystick sizes it from the pictures: its
// radius is half the background's bounding-box width and its thumb radius half the thumb's.
// Each frame the background sits on the joystick and the thumb on the thumb position.

#include "engine/joystick/Joystick.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace eng {

class JoystickSkinnedBase : public Layer {
  public:
    static JoystickSkinnedBase* create() { return createAndInit<JoystickSkinnedBase>(); }
    bool init() override;

    Sprite* getBackgroundSprite() const { return background_; }
    void setBackgroundSprite(Sprite* sprite);
    Sprite* getThumbSprite() const { return thumb_; }
    void setThumbSprite(Sprite* sprite);
    Joystick* getJoystick() const { return joystick_; }
    void setJoystick(Joystick* joystick);

    // Puts the pictures where the joystick and its thumb are.
    void updatePositions();

  private:
    void swapChild(Node* old, Node* replacement, int z);

    Sprite* background_ = nullptr;  // children of the layer
    Sprite* thumb_ = nullptr;
    Joystick* joystick_ = nullptr;
};

}  // namespace eng

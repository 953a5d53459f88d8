#pragma once

// The jump scares over the play scene: a full-width picture of a face or a creature that
// flashes up from the bottom of the screen with a scream, holds and fades; a creature that
// flies diagonally across the screen; and the ghosts that burst out of a potted plant. Every
// show operation answers how many seconds the scare lasts, which the caller uses to time what
// follows. While the picture is more than faintly visible the layer swallows touches, so the
// player cannot act during the scare.

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"
#include "game/services/FlashSafety.h"

class PlantSprite;

namespace eng {
class Event;
class FiniteTimeAction;
class Sprite;
class Touch;
}  // namespace eng

class CutInLayer : public eng::Node {
  public:
    // Both sprites are children with this tag and z-order.
    static constexpr int kSpriteTag = 1;
    // The flying creature's wing beat.
    static constexpr int kFlyAnimationTag = 102;
    // Touches are swallowed while the picture's opacity is above this.
    static constexpr std::uint8_t kSwallowOpacity = 150;
    static constexpr const char* kMobFrame = "main_cut_in_mob.png";
    static constexpr const char* kMirrorFrame = "main_cut_in_mirror.png";
    static constexpr const char* kMirrorLongFrames[2] = {"main_cut_in_mirror_1.png",
                                                         "main_cut_in_mirror_2.png"};
    static constexpr const char* kFlyingFrameFormat = "main_cut_in_6_%d.png";

    static CutInLayer* create() { return eng::createAndInit<CutInLayer>(); }
    bool init() override;
    ~CutInLayer() override;

    // "main_cut_in_%d.png" with the enemy kind.
    static std::string enemyFrameName(int n);

    // Each answers the seconds until the scare is over. A scare started while another runs
    // replaces it and starts again from a transparent picture (except showMirrorLong).
    float showEnemy(int n);
    float showEnemy_SuperFast(int n);
    // `silent` leaves out the scream.
    float showMob(bool silent);
    float showMob_Long();
    // `pulse` swells the picture slightly on every beat.
    float showMob_LongLong(bool pulse);
    float showMob_Fast();
    float showMob_SuperFast(bool silent);
    float showMirror();
    // The reflection, then the face behind it; starts from whatever opacity the picture has.
    float showMirrorLong();
    // The creature flies from the lower right to the upper left corner.
    float showEnemy6();
    // The plant's ghosts fly at the screen, growing huge and fading; the plant forgets them.
    float showGhost(PlantSprite* plant);

    eng::Sprite* getPicture() const { return picture_; }
    eng::Sprite* getFlyingCreature() const { return creature_; }
    // Flashes asked for in the last second (at most three are shown).
    const flash_safety::FlashBudget& getFlashes() const { return flashes_; }

    // Claimed (and so swallowed) only while the picture is visible enough and the game is not
    // paused.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onEnter() override;
    void onExit() override;

  private:
    // How a picture scare begins: the frame, the scream unless silent, transparent, and the
    // previous scare stopped.
    void startPicture(const std::string& frame, bool scream);
    // Fade in, a hold of `beats`, and the fade-out starting 0.1 s before the hold ends.
    // Answers the shown time (fade-in and hold).
    float runPulse(int beats, bool pulse);
    float runSuperFast();
    static void playRandomScream();
    // How bright this scare may get: full, a third with reduced flashing, or nothing past
    // three flashes a second.
    void beginFlash();
    eng::FiniteTimeAction* fadeIn(float duration) const;

    eng::Sprite* picture_ = nullptr;   // child
    eng::Sprite* creature_ = nullptr;  // child
    flash_safety::FlashBudget flashes_;
    std::uint8_t peakOpacity_ = 255;
};

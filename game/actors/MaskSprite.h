#pragma once

// The darkness over the stage: a picture with a lit hole in its middle, extended by four black
// bands so that wherever the player stands only the hole shows the map. A power item widens
// the light for a while; a thunder flash lightens the darkness for a moment. The two run
// independently (tags 101 and 102).

#include <array>
#include <cstdint>
#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/KeptAction.h"
#include "engine/base/Color.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class MaskSprite : public eng::Node {
  public:
    static constexpr int kItemLightTag = 101;
    static constexpr int kThunderLookTag = 102;
    static constexpr int kPictureTag = 1;

    static MaskSprite* create() { return eng::createAndInit<MaskSprite>(); }
    // Radius of the normal light, in map units.
    static float getDefaultRange() { return 160.0f; }
    static float getDefaultRangeSQ() { return getDefaultRange() * getDefaultRange(); }

    // False when "main_mask.png" is not loaded.
    bool init() override;

    virtual float getRangeSQ() const { return rangeSQ_; }
    // False while an item light runs; an item can be used only when this is true.
    virtual bool getIsDefaultRange() const { return isDefaultRange_; }

    // value is already squared.
    void updateRangeSQ(float value) { rangeSQ_ = value; }
    // The light grows to `range` over 0.5 s, stays holdTime, shrinks back over 0.5 s. The new
    // range counts from the call on; a second call replaces a running one.
    void activeItem(float range, float holdTime);
    // Thunder look at once, normal look after holdTime. fadeIn and fadeOut are accepted for
    // the callers' sake; both switches are immediate.
    void activeThunder(float holdTime, float fadeIn, float fadeOut);

    // The player's brightness option: lift 0 is the game's own darkness, and even the largest
    // lift leaves the unlit map far darker than the light circle. Read from the options in
    // init and again whenever they change.
    static constexpr float kMaxBrightnessLift = 0.2f;
    void setBrightnessLift(float lift);
    float getBrightnessLift() const { return 1.0f - shade_; }
    // Reduced flashing: the darkness eases towards a third of the thunder look and back, the
    // picture never switching.
    void activeSoftThunder(float holdTime);

    void onEnter() override;
    void onExit() override;

    eng::Sprite* getMaskPicture() const { return maskPicture_; }
    // Left, right, bottom, top.
    const std::array<eng::LayerColor*, 4>& getBorderLayers() const { return borderLayers_; }

  private:
    void applyLook(const std::string& frameName, const eng::Color4B& bandColor);
    // Every band and the picture fade to `opacity` (before the brightness lift).
    void fadeDarkness(float duration, std::uint8_t opacity);
    std::uint8_t shaded(std::uint8_t opacity) const;
    void followBrightnessOption();

    float rangeSQ_ = 25600.0f;
    bool isDefaultRange_ = true;
    eng::Sprite* maskPicture_ = nullptr;              // child
    std::array<eng::LayerColor*, 4> borderLayers_{};  // children
    eng::Color4B normalColor_{0, 0, 0, 255};
    // The thunder look's way back, run again at each thunder of the same length.
    eng::KeptAction<eng::Sequence> thunderRestore_;
    eng::Color4B thunderColor_{0, 14, 20, 204};
    // The share of the darkness's opacity the brightness option keeps.
    float shade_ = 1.0f;
    eng::EventListenerCustom* optionsListener_ = nullptr;  // held by the dispatcher
};

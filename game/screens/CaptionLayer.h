#pragma once

// Captions of the sounds that carry the scares: while a captioned effect plays, a short line
// such as "[a scream]" stands at the bottom of the screen. Shown only while the player's
// captions option is on. The layer listens to the sound manager from entering the stage to
// leaving it; a looping effect keeps its caption until it is stopped.

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/services/SoundManager.h"

namespace eng {
class Label;
class LayerColor;
}  // namespace eng

class CaptionLayer : public eng::Node, public SoundManager::EffectObserver {
  public:
    // At most this many lines at once, the newest at the bottom.
    static constexpr std::size_t kMaxLines = 2;

    static CaptionLayer* create() { return eng::createAndInit<CaptionLayer>(); }
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void effectStarted(const std::string& file, unsigned id, bool loop) override;
    void effectStopped(unsigned id) override;

    // The lines on screen, oldest first; empty when nothing is captioned.
    std::string getShownText() const;

  private:
    struct Line {
        unsigned id;
        std::string text;
        float remaining;  // seconds
        bool loop;        // shown until stopped
    };
    void refresh();

    std::vector<Line> lines_;
    eng::LayerColor* strip_ = nullptr;  // child
    eng::Label* label_ = nullptr;       // child of strip_
};

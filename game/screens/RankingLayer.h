#pragma once

// The local best-score table, shown over the current screen when the host has no leader board
// of its own (the desktop): a dark panel in the heads-up display's font with the three best
// scores, closed by its button, a tap on the panel, or Esc / B.

#include <vector>

#include "game/screens/ModalLayer.h"

class RankingLayer : public ModalLayer {
  public:
    static constexpr int kZOrder = 400;  // above every screen's own children
    enum Tag { kShadeTag = 1, kPanelTag = 2, kTitleTag = 3, kFirstRowTag = 10, kCloseMenuTag = 20 };

    // Best first; missing ranks show a dash.
    static RankingLayer* create(const std::vector<long long>& scores) {
        return eng::createAndInit<RankingLayer>(scores);
    }
    bool init(const std::vector<long long>& scores);
    bool init() override { return init({}); }

    void closeTouched(eng::Ref* sender);
};

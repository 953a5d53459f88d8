#pragma once

// The overlays that block a running screen. Pause mode offers resume, back to the title and
// the maker's apps; loading mode fills a gauge in three random jumps over four to five seconds
// and then enables a start button. Buttons report to the delegate (not owned, may be null);
// none of them plays a sound.

#include <functional>
#include <memory>

#include "game/screens/ModalLayer.h"

namespace eng {
class TexturePreloader;
}

class PauseDelegate;
namespace eng {
class Menu;
}

class PauseLayer : public ModalLayer {
  public:
    // Tags of the children and items.
    enum Tag {
        kShadeTag = 1,
        kMarkerTag = 2,
        kResumeItemTag = 3,
        kTitleItemTag = 4,
        kMoreAppsItemTag = 5,
        kPauseMenuTag = 6,
        kMoreAppsMenuTag = 7,
        kStartMenuTag = 8,
        kStartItemTag = 9,
        kMeterTag = 10,
        kLoadingTextTag = 11,
        kLoadingDriverTag = 12,
        // The options button (pause mode) and the options overlay it opens.
        kOptionsMenuTag = 13,
        kOptionsItemTag = 14,
        kOptionsTag = 15,
    };
    static constexpr const char* kAtlas = "loading/main_gameimage_loading.plist";

    // Timings of the loading sequence: wait, move to the first step, wait, move to the second,
    // wait, move to full. Seconds and percentages.
    struct LoadingPlan {
        float total = 0.0f;
        float waits[3] = {0, 0, 0};
        float moves[3] = {0, 0, 0};
        float steps[3] = {0, 0, 100};  // percentage reached by each move
    };
    // Draws, in order, the total time, three move and three pause weights and three step
    // sizes from `randInt(min, max)`.
    static LoadingPlan makeLoadingPlan(const std::function<int(int, int)>& randInt);

    static PauseLayer* create(PauseDelegate* delegate, bool loading);
    PauseLayer();
    ~PauseLayer() override;
    bool init(PauseDelegate* delegate, bool loading);
    using ModalLayer::init;

    void restartTouched(eng::Ref* sender);
    void titleTouched(eng::Ref* sender);
    void moreAppsTouched(eng::Ref* sender);
    void playTouched(eng::Ref* sender);
    // Opens the options overlay above the pause buttons (the game stays paused).
    void optionsTouched(eng::Ref* sender);

    void startMeterAnim();
    void meterUpdate(float dt);
    void prepareDone();

    // The pause menu (tag 6), or null.
    eng::Menu* getMenu() const;
    PauseDelegate* getDelegate() const { return delegate_; }

  private:
    void buildLoading();
    void buildPause();
    void addOptionsButton(const eng::Menu& pauseMenu, float buttonHeight);
    void addNavigation(bool loading);

    PauseDelegate* delegate_ = nullptr;
    // Loading mode in a window: the stage's pictures decoded and uploaded while the gauge runs.
    std::unique_ptr<eng::TexturePreloader> preloader_;
};

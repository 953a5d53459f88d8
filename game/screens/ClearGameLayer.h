#pragma once

// The ending after the last stage: a closing picture, two lines of text the player taps
// through, four seconds of quiet, a last scare with a scream, a final picture, and then the
// result screen with the attempt's values. Each step acts only in its own turn, so extra taps
// change nothing and the result screen comes exactly once.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/play/TouchDelegate.h"
#include "game/screens/GameMode.h"

namespace eng {
class Menu;
class Ref;
class Scene;
}  // namespace eng

class ClearGameLayer : public eng::Layer, public TouchDelegate {
  public:
    // Children of the layer, tag equal to z-order.
    enum Tag {
        kMenuTag = 1,
        kScareTag = 4,
        kFinalTag = 5,
        kFinalOverlayTag = 6,
    };
    // Items of the menu.
    enum MenuTag {
        kBackgroundTag = 1,
        kFirstTextTag = 2,
        kSecondTextTag = 3,
    };
    enum Step {
        StepWaiting = 0,    // the closing picture, until it is tapped
        StepFirstText = 1,  // the first line shown
        StepSecondText = 2,
        StepQuiet = 3,  // the texts fade; the scare comes 4 s later
        StepScare = 4,  // the scare and the final pictures, until the result screen
    };
    static constexpr const char* kAtlas = "ending_gameimage1.plist";
    static constexpr const char* kAtlasTexture = "ending_gameimage1.png";
    static constexpr float kTextFade = 0.5f;
    static constexpr float kQuiet = 4.0f;
    static constexpr float kScareFadeIn = 0.1f;
    static constexpr float kScareHold = 5.0f;
    static constexpr float kScareFadeOut = 0.5f;
    static constexpr float kBeforeFinal = 0.5f;
    static constexpr float kFinalOverlayFadeIn = 0.5f;
    static constexpr float kFinalToResult = 2.0f;

    // A plain scene holding the layer (z 1, tag 1).
    static eng::Scene* scene(GameMode mode, long long score, bool clear, int stage);
    static ClearGameLayer* create(GameMode mode, long long score, bool clear, int stage);
    ClearGameLayer();
    ~ClearGameLayer() override;
    bool init(GameMode mode, long long score, bool clear, int stage);
    using eng::Layer::init;

    GameMode getGameMode() const { return gameMode_; }
    long long getScorePoint() const { return scorePoint_; }
    bool getClear() const { return clear_; }
    int getStage() const { return stage_; }
    int getStep() const { return step_; }
    eng::Menu* getMenu() const { return menu_; }

    void showText01(eng::Ref* sender);
    void showText02(eng::Ref* sender);
    void hideText(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;

  private:
    void showScare();
    void showFinalPictures();
    void goToResult();
    // A full-window button stretched like a background; null when the frame is missing.
    eng::Node* addMenuPicture(const char* frame, int tag, void (ClearGameLayer::*action)(eng::Ref*),
                              bool transparent);

    GameMode gameMode_ = GameModeNormal;
    long long scorePoint_ = 0;
    bool clear_ = false;
    int stage_ = 0;
    eng::Vec2 size_;
    eng::Vec2 centre_;
    eng::Vec2 bgScale_{1.0f, 1.0f};
    eng::Menu* menu_ = nullptr;  // child
    int step_ = StepWaiting;
};

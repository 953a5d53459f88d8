#pragma once

// The scene of one attempt at one stage: the heads-up display, the stage's game layer, the
// tap-to-start overlay, the chance-time offer, the pause overlay, and at the end the best
// scores and the switch to the result screen. The stage's logic runs in the game layer; the
// scene only starts, pauses, resumes and ends it.
//
// Sources: GameScene.cpp (building, heads-up display, start, pause) and GameSceneEnd.cpp
// (chance time, the end of the attempt and the best scores).

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "game/app/PausableStage.h"
#include "game/screens/GameMode.h"
#include "game/screens/PauseDelegate.h"

class CutInLayer;
class GameLayer;
class InputLayer;
class JoyStickLayer;

namespace eng {
class EventCustom;
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace eng

// The application pauses an attempt in play through PausableStage when it goes to the
// background.
class GameScene : public eng::Scene, public PauseDelegate, public PausableStage {
  public:
    // Children, tag equal to z-order.
    enum ChildTag {
        kGameLayerTag = 1,
        kScoreFrameTag = 6,
        kScoreLabelTag = 7,
        kPauseMenuTag = 8,
        kCountSpriteTag = 9,  // the item and the key icon
        kTapShadeTag = 10,
        kTapToStartTag = 200,
        kChanceTimePanelTag = 201,
        kChanceTimeCloseMenuTag = 202,  // children of the panel
        kChanceTimeShareMenuTag = 203,
        kHelpTag = 302,
        kPauseLayerTag = 303,
        kCutInLayerTag = 304,
        kHitEffectTag = 305,
        kDieEffectTag = 306,
        kModalTag = 308,
        // Above the scares, below the pause overlay.
        kCaptionLayerTag = 309,
    };
    static constexpr const char* kChanceTimeMessage =
        "「真夜中の病棟に迷い込んだ。。誰か、、たすけて」";
    static constexpr const char* kShareImage = "images/share_image.png";
    static constexpr float kEndDelay = 1.0f;
    static constexpr float kBookkeepingInterval = 1.0f / 60.0f;

    static GameScene* sceneWithGameMode(GameMode mode, int stage, bool showHelp) {
        return createWithGameMode(mode, stage, showHelp);
    }
    // Null when the scene or the stage's world cannot be built.
    static GameScene* createWithGameMode(GameMode mode, int stage, bool showHelp);
    // Lets the front end start attempts through its play-scene hook.
    static void registerAsPlaySceneFactory();

    GameScene();
    ~GameScene() override;
    bool initWithGameMode(GameMode mode, int stage, bool showHelp);

    // --- state ----------------------------------------------------------------------------
    virtual GameMode getGameMode() const { return gameMode_; }
    virtual int getStage() const { return stage_; }
    virtual long long getScore() const { return score_; }
    virtual void setScore(long long score) { score_ = score; }
    virtual CutInLayer* getCutInLayer() const { return cutInLayer_; }
    bool getIsGameStart() const override { return isGameStart_; }
    virtual void setIsGameStart(bool start) { isGameStart_ = start; }
    bool getIsGameOver() const override { return isGameOver_; }
    virtual void setIsGameOver(bool over) { isGameOver_ = over; }

    // --- parts ----------------------------------------------------------------------------
    GameLayer* getGameLayer() const;
    JoyStickLayer* getJoyStickLayer() const;
    InputLayer* getInputLayer() const;
    eng::Label* getScoreLabel() const;
    eng::Menu* getPauseMenu() const;
    eng::Sprite* getItemCountSprite() const { return itemCountSprite_; }
    eng::Sprite* getKeyCountSprite() const { return keyCountSprite_; }
    static void nodeRemoveFromParent(eng::Node* node);

    // --- flow of play ---------------------------------------------------------------------
    void gameTapStart(bool showHelp);
    // The first finger lift before play.
    void gameStart();
    void createChanceTime();
    void createChanceTimeWithTwitter();
    void setChanceTimeEnabled(bool enabled);
    void chanceTimeCloseTouched(eng::Ref* sender);
    void chanceTimeTwitterTouched(eng::Ref* sender);
    void eventListener(eng::EventCustom* event);
    // Whether the chance time is offered on play n (the stored play count + 1).
    static bool shouldOfferChanceTime(int playNumber, int frequency, bool connected);
    void gameEnd(bool clear);
    void gameClear(bool clear);

    // --- pause ----------------------------------------------------------------------------
    void pauseTouched(eng::Ref* sender);
    // `flag` opens the overlay in its loading form.
    void pauseGame(bool flag) override;
    void restartTouched(eng::Ref* sender) override;
    void titleTouched(eng::Ref* sender) override;
    void moreAppsTouched(eng::Ref* sender) override;

    // --- scores ---------------------------------------------------------------------------
    static long long getBestPoint(GameMode mode, int rank);
    static void setBestPoint(GameMode mode, int rank, long long value);
    void addScore(long long n);
    void updateScore(long long n);

    // The death effect at a screen position.
    void createExplosion(const eng::Vec2& position);

    void onEnter() override;
    void update(float dt) override;
    void clockUpdate(float dt);
    // Keyboard and controller: a tap starts the attempt, pause presses the pause button.
    void keyUpdate(float dt);

  private:
    void startPlay();
    void setPlayControlsEnabled(bool enabled);
    void showScoreText();
    // The scene after the attempt: the result screen, or the ending after the last stage.
    eng::Scene* createNextScene(bool clear);

    GameMode gameMode_ = GameModeNormal;
    int stage_ = 0;
    long long score_ = 0;
    CutInLayer* cutInLayer_ = nullptr;        // child
    eng::Sprite* itemCountSprite_ = nullptr;  // children
    eng::Sprite* keyCountSprite_ = nullptr;
    bool isGameStart_ = false;
    bool isGameOver_ = false;
    // Only this scene's listener is removed on destruction: the next attempt's scene may
    // already listen for the same event.
    eng::RefPtr<eng::EventListenerCustom> chanceTimeListener_;
};

#pragma once

// The layer that owns one stage's world for an attempt, inside GameScene with tag 1. It holds
// the touch layer, the container that carries (and zooms) the world, the joystick and the
// item button; keeps the camera on the player; turns joystick input into player moves; starts
// the world when the stage's opening is over; and answers the reports of the player and the
// world. Stage scripts derive from it and override some answers and beginOfGame.
//
// Sources: GameLayer.cpp (building, camera, controller, start and movement) and
// GameLayerReports.cpp (the delegate answers, zooms and the ends of the attempt).

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/play/GameWorldDelegate.h"
#include "game/play/JoyStickLayerDelegate.h"
#include "game/play/PlayerDelegate.h"
#include "game/play/TouchDelegate.h"

class CutInLayer;
class GameContainerLayer;
class GameScene;
class GameWorldNode;
class InputLayer;
class JoyStickLayer;
class PlayerSprite;

namespace eng {
class Sprite;
class FiniteTimeAction;
}  // namespace eng

class GameLayer : public eng::Node,
                  public TouchDelegate,
                  public JoyStickLayerDelegate,
                  public PlayerDelegate,
                  public GameWorldDelegate {
  public:
    // Children, tag equal to z-order.
    enum ChildTag {
        kInputLayerTag = 1,
        kContainerTag = 2,
        kJoyStickTag = 4,
        kItemButtonTag = 5,
        kStageClearTag = 6,
    };
    // Squared reach of a touch on the item button (60 points).
    static constexpr float kItemButtonRangeSQ = 3600.0f;
    static constexpr float kScareSoundInterval = 20.0f;
    static constexpr const char* kUpdateLogicKey = "GameLayer.updateLogic";
    static constexpr const char* kUpdateSoundKey = "GameLayer.updateSound";

    // Null when the stage's world cannot be built.
    static GameLayer* create(int stage) { return eng::createAndInit<GameLayer>(stage); }
    GameLayer();
    virtual bool init(int stage);
    using eng::Node::init;

    // --- parts ----------------------------------------------------------------------------
    virtual GameWorldNode* getGameWorld() const { return world_; }
    virtual GameContainerLayer* getGameContainer() const { return container_; }
    InputLayer* getInputLayer() const;
    JoyStickLayer* getJoyStick() const;
    eng::Sprite* getButtonItem() const;
    PlayerSprite* getPlayer() const { return player_; }
    // The parent, when it is a GameScene.
    GameScene* getGameScene() const;
    int getStage() const { return stage_; }
    bool getIsPlaying() const { return isPlaying_; }

    // --- camera ---------------------------------------------------------------------------
    // Bounds of the world node's position for a world covering `rect`.
    void setupWorld(const eng::Rect& rect);
    // Centres the world point on the screen, within the bounds.
    void updateWorldPosToPosition(const eng::Vec2& position);
    void setupGameWithPlayerPosition(const eng::Vec2& position);
    float getCameraMinX() const { return minX_; }
    float getCameraMaxX() const { return maxX_; }
    float getCameraMinY() const { return minY_; }
    float getCameraMaxY() const { return maxY_; }

    // --- flow -----------------------------------------------------------------------------
    void initController(GameLayer* delegateOwner);
    // Play starts: the opening runs, then the world.
    void gameStart();
    void gameEnd(bool clear);
    // The chance-time reward: one more power item, up to the maximum.
    void chanceTime();
    void updateSound(float dt);
    virtual void updateLogic(float dt);
    // Seconds the stage's opening takes before the world starts.
    virtual float beginOfGame() { return 0.0f; }

    void showDebugView(const eng::Rect& rect, std::uint8_t red, std::uint8_t green,
                       std::uint8_t blue, std::uint8_t alpha, int tag);
    void showDebugView(const eng::Rect& rect, const eng::Color4B& color, int tag);
    static void nodeRemoveFromParentAndCleanup(eng::Node* node);

    // --- TouchDelegate --------------------------------------------------------------------
    void changeTouchStatus(TouchStatus) override {}
    void changeTouchMoved(const eng::Vec2&) override {}
    void touchBegan(const eng::Vec2& position) override;
    void touchMoved(const eng::Vec2&) override {}
    void touchEnded(const eng::Vec2& position) override;
    // The item button pressed by a finger, the LIGHT key or the controller's button.
    void itemButtonPressed();
    // White while an item can be used, grey otherwise.
    void refreshItemButtonTint();

    // --- JoyStickLayerDelegate ------------------------------------------------------------
    void changeVelocity(const eng::Vec2& velocity) override;

    // --- PlayerDelegate -------------------------------------------------------------------
    void playerDidUseItemPower() override;
    void playerDidChangeTilePosition(const eng::Vec2&) override {}
    void playerDidCollectItemPower() override;
    void playerDidCollectItemKey() override;
    void playerDidOpenFinishDoor() override;
    void playerDidOpenTrapDoor(GoalSprite*) override {}
    void playerShouldScareGhost(PlantSprite* plant) override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerWillBeginHitEnemyAttack() override;
    void playerDidDieByAttack() override;
    float playerDidOpenLockDoor(float delay) override { return delay; }
    float playerDidOpenLocker(LockerSprite*) override { return 0.5f; }
    void playerDidFallIntoMouth(MouthSprite* mouth) override;

    // --- GameWorldDelegate ----------------------------------------------------------------
    float shouldZoomInWhenOpenLocker(LockerSprite* locker) override;
    float delayBetweenEnemyAppear(const std::vector<EnemySprite*>&) override { return 0.6f; }
    float delayBeginForEnemyAppear(const std::vector<EnemySprite*>&) override { return 0.5f; }

    // --- heads-up icons -------------------------------------------------------------------
    // "main_frame_key_1.png" while keys are missing, "main_frame_key_2.png" otherwise.
    std::string keyIconFrameName() const;
    // "main_frame_item_%d.png" with the power items held, at most 3.
    std::string itemIconFrameName() const;
    void refreshKeyIcon();
    void refreshItemIcon();

    // Scales the container about the world point so that it stays put on screen.
    void zoomContainerAbout(const eng::Vec2& focus, eng::FiniteTimeAction* sequence);
    // The scare zoom about the focus once the cut-in of `cutIn` seconds is over: in, hold,
    // out, then the enemies resume. Answers its length, cutIn + kScareZoomLength.
    float zoomForScare(const eng::Vec2& focus, float cutIn);
    static constexpr float kScareZoomLength = 1.1f;
    static constexpr float kLockerZoomIn = 0.2f;
    // How long the locker zoom holds for a locker of that kind.
    static float lockerZoomHold(int lockerType);
    // The play scene's cut-in layer; null outside a play scene.
    CutInLayer* getCutInLayer() const;

    void onEnter() override;
    void onExit() override;
    // The camera follow.
    void update(float dt) override;

  private:
    void openingEnded();
    void endAfterDeath();

    GameWorldNode* world_ = nullptr;  // child of the container
    GameContainerLayer* container_ = nullptr;
    PlayerSprite* player_ = nullptr;  // in the world
    eng::Rect worldRect_;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
    float minY_ = 0.0f;
    float maxY_ = 0.0f;
    eng::Vec2 screenCentre_;
    eng::Vec2 windowSize_;
    bool isPlaying_ = false;
    int stage_ = 0;
    // The world stays paused from building until play starts, also across onEnter (which
    // resumes every node it enters).
    bool holdWorld_ = true;
};

#pragma once

// The full-screen touch layer of a stage attempt, under the joystick and the menus. It tracks
// every finger that reaches it, reduces them to one tracked finger (the most recent one still
// down) and reports that finger to its TouchDelegate. Before play starts, the first finger
// lift starts the game instead.
//
// The finger bookkeeping belongs to the layer, not to the class: two layers exist at once
// while a fade replaces one play scene with the next.

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/play/TouchDelegate.h"
#include "game/play/TouchPoint.h"
#include "game/play/TouchStatus.h"

class GameScene;

class InputLayer : public eng::Layer {
  public:
    using TouchStatus = ::TouchStatus;
    using enum ::TouchStatus;

    static InputLayer* create() { return eng::createAndInit<InputLayer>(); }
    bool init() override;

    // Not owned.
    virtual TouchDelegate* getTouchDelegate() const { return touchDelegate_; }
    virtual void setTouchDelegate(TouchDelegate* delegate) { touchDelegate_ = delegate; }
    virtual void setTouchEnabled(bool enabled) { eng::Layer::setTouchEnabled(enabled); }

    // The first lift has been seen and the scene is playing, not over.
    bool isInGame() const;
    // The parent of the parent, when it is a GameScene.
    GameScene* getGameScene() const;

    void setTouchStatus(const eng::Vec2& position, bool touching);
    void setTouchMoved(const eng::Vec2& position);

    TouchStatus getStatus() const { return status_; }
    bool getTapped() const { return tapped_; }
    // Ids of the fingers down, oldest first; the last is the tracked one.
    const std::vector<int>& getTouchOrder() const { return touchOrder_; }
    TouchPoint* getTouchPoint(int id) const;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    // Cancelled fingers are ignored: the engine cancels them only while a scene change runs.
    void onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) override {}

    // Outside the game, the first lift starts it; Enter or Space stands for that lift too.
    void startGameOnFirstLift();

  private:
    // The tracked finger's marker, or null.
    TouchPoint* trackedPoint() const;

    bool tapped_ = false;
    TouchStatus status_ = TouchNone;
    eng::Vec2 lastMovePosition_;
    TouchDelegate* touchDelegate_ = nullptr;
    // Markers by touch id; each is also a child of the layer.
    std::map<int, eng::RefPtr<TouchPoint>> touchPoints_;
    std::vector<int> touchOrder_;
};

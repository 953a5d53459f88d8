/*
 * Turns engine touches into delegate reports through two sets of handlers. The list handlers,
 * which init selects, keep a marker per finger in touchPoints_ and act for the last id in
 * touchOrder_; the single-touch handlers report the touch they are given and keep no markers. Both
 * wait for isInGame, and until it holds a lift goes to startGameOnFirstLift instead. Both then
 * feed setTouchStatus and setTouchMoved, which share status_ and lastMovePosition_.
 */
#include "game/play/InputLayer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "game/play/GameScene.h"

namespace {
constexpr int kTouchPointZ = 1;
}

bool InputLayer::init() {
    if (!eng::Layer::init())
        return false;
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    return true;
}

GameScene* InputLayer::getGameScene() const {
    // The layer must sit exactly two levels below the scene. At any other depth the cast yields
    // null, isInGame stays false and no lift can start the game.
    eng::Node* parent = getParent();
    return parent ? dynamic_cast<GameScene*>(parent->getParent()) : nullptr;
}

bool InputLayer::isInGame() const {
    if (!tapped_)
        return false;
    GameScene* scene = getGameScene();
    return scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

TouchPoint* InputLayer::getTouchPoint(int id) const {
    auto it = touchPoints_.find(id);
    return it == touchPoints_.end() ? nullptr : it->second.get();
}

TouchPoint* InputLayer::trackedPoint() const {
    return touchOrder_.empty() ? nullptr : getTouchPoint(touchOrder_.back());
}

void InputLayer::setTouchStatus(const eng::Vec2& position, bool touching) {
    TouchStatus status = TouchNone;
    if (touching) {
        const float half = eng::Director::getInstance().getWinSize().width * 0.5f;
        // The exact middle counts as left: in a window 960 wide, x = 480 is left and 481 is right.
        status = position.x <= half ? TouchLeft : TouchRight;
    }
    if (touchDelegate_)
        touchDelegate_->setTouchStatus(status);
    if (status != status_) {
        // Stored before the delegate hears of the change, so getStatus() already gives the new
        // value inside changeTouchStatus, but still the old one inside setTouchStatus.
        status_ = status;
        if (touchDelegate_)
            touchDelegate_->changeTouchStatus(status);
    }
}

// A zero lastMovePosition_ stands for "no move yet": first moves at (100, 50) and (110, 50) report
// (0, 0) and then (10, 0). A move that ends exactly on the origin therefore makes the next one
// report zero too.
void InputLayer::setTouchMoved(const eng::Vec2& position) {
    // Never reset, so a new finger's first move is measured from the previous finger's last.
    const eng::Vec2 delta = lastMovePosition_.isZero() ? eng::Vec2{} : position - lastMovePosition_;
    lastMovePosition_ = position;
    if (touchDelegate_)
        touchDelegate_->changeTouchMoved(delta);
}

void InputLayer::startGameOnFirstLift() {
    if (tapped_)
        return;
    GameScene* scene = getGameScene();
    if (!scene)
        return;
    // Set only once a scene is found, so a lift without one leaves the next lift free to try
    // again. After that the scene is started no more than once by this layer.
    tapped_ = true;
    scene->gameStart();
}

void InputLayer::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // A finger that goes down before play gets no marker, so its later moves and its lift find
    // nothing to update.
    if (!isInGame())
        return;
    if (touchDelegate_)
        touchDelegate_->touchesBegan(touches, event);
    for (eng::Touch* touch : touches) {
        const int id = touch->getId();
        TouchPoint* point = TouchPoint::touchPointWithParent(this);
        point->setPosition(touch->getLocation());
        point->setTouchPos(touch->getLocation());
        point->setTouchColor(TouchPoint::colorForTouchId(id));
        addChild(point, kTouchPointZ);
        auto old = touchPoints_.find(id);
        if (old != touchPoints_.end()) {
            // Erasing the map entry drops only the reference; the marker is also a child and has
            // to leave the layer itself.
            old->second->removeFromParentAndCleanup(true);
            touchPoints_.erase(old);
        }
        touchPoints_[id] = point;
        touchOrder_.push_back(id);
    }
    // Runs once after the whole list: two fingers landing in one event give one touchBegan, for
    // the later of them.
    if (TouchPoint* tracked = trackedPoint()) {
        const eng::Vec2 p = tracked->getPosition();
        if (touchDelegate_)
            touchDelegate_->touchBegan(p);
        setTouchStatus(p, true);
    }
}

void InputLayer::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!isInGame())
        return;
    if (touchDelegate_)
        touchDelegate_->touchesMoved(touches, event);
    for (eng::Touch* touch : touches) {
        if (TouchPoint* point = getTouchPoint(touch->getId())) {
            point->setPosition(touch->getLocation());
            point->setTouchPos(touch->getLocation());
        }
    }
    // The tracked finger is reported even when only another finger moved, then with an unchanged
    // position.
    if (TouchPoint* tracked = trackedPoint()) {
        const eng::Vec2 p = tracked->getPosition();
        if (touchDelegate_)
            touchDelegate_->touchMoved(p);
        setTouchStatus(p, true);
        setTouchMoved(p);
    }
}

void InputLayer::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!isInGame()) {
        startGameOnFirstLift();
        return;
    }
    if (touchDelegate_)
        touchDelegate_->touchesEnded(touches, event);
    // Read before the loop, which removes ids from touchOrder_. The end position likewise comes
    // from the marker before that is removed.
    const int last = touchOrder_.empty() ? -1 : touchOrder_.back();
    eng::Vec2 endPosition;
    for (eng::Touch* touch : touches) {
        const int id = touch->getId();
        auto it = touchPoints_.find(id);
        if (it == touchPoints_.end())
            continue;
        if (id == last)
            endPosition = it->second->getPosition();
        it->second->removeFromParentAndCleanup(true);
        touchPoints_.erase(it);
        auto inOrder = std::find(touchOrder_.begin(), touchOrder_.end(), id);
        if (inOrder != touchOrder_.end())
            touchOrder_.erase(inOrder);
    }
    // With no markers left, leftover ids would make trackedPoint look up fingers that are gone.
    if (touchPoints_.empty())
        touchOrder_.clear();
    // With fingers 0, 1 and 2 down, lifting 2 makes 1 the tracked finger and reports it as
    // touchBegan. Lifting 0 instead reports 2 once more. touchEnded comes only when no tracked
    // finger remains.
    if (TouchPoint* tracked = trackedPoint()) {
        const eng::Vec2 p = tracked->getPosition();
        if (touchDelegate_)
            touchDelegate_->touchBegan(p);
        setTouchStatus(p, true);
    } else {
        if (touchDelegate_)
            touchDelegate_->touchEnded(endPosition);
        setTouchStatus(endPosition, false);
    }
}

bool InputLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (isInGame()) {
        if (touchDelegate_)
            touchDelegate_->touchBegan(touch->getLocation());
        setTouchStatus(touch->getLocation(), true);
    }
    // True outside the game as well: onTouchEnded needs the lift of such a touch to start play.
    return true;
}

void InputLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!isInGame())
        return;
    if (touchDelegate_)
        touchDelegate_->touchMoved(touch->getLocation());
    setTouchStatus(touch->getLocation(), true);
    setTouchMoved(touch->getLocation());
}

void InputLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!isInGame()) {
        startGameOnFirstLift();
        return;
    }
    if (touchDelegate_)
        touchDelegate_->touchEnded(touch->getLocation());
    setTouchStatus(touch->getLocation(), false);
}

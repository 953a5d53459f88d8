#pragma once

// A mouth in the floor. It opens and closes for ever in a 5.2 s rhythm; while it is open
// (status 1, from 0.6 s to 3.6 s of each cycle) a player whose feet are over its opening is
// swallowed. The opening is a pixel mask at half the picture's resolution, switched in step
// with the picture's three frames.

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "game/actors/CollisableSprite.h"
#include "game/collision/CollisionData.h"

class MouthSprite : public CollisableSprite {
  public:
    enum Status : int {
        StatusClosed = 0,
        StatusOpen = 1,
    };
    // Length of one open-and-close cycle.
    static constexpr float kCycleLength = 5.2f;

    static MouthSprite* create() { return eng::createAndInit<MouthSprite>(); }

    // Starts the cycle; false when "main_mouth_1.png" is not loaded.
    bool init() override;

    virtual int getStatus() const { return status_; }
    // Number (1 to 3) of the mask in use.
    virtual int getIDx() const { return iDx_; }
    // Not owned: the collision manager keeps its masks for the whole run. Null when the mask
    // pictures are missing.
    virtual CollisionData* getCollisionData() const { return collisionData_; }

    // The endless cycle (restarted from its beginning).
    void runAnimation();
    // Shuts the mouth for good: every action stops, it closes over 1.2 s on its open picture
    // and stays still with status 0. Returns that length.
    float closeNow();

    // Whether a point of the parent's coordinates (map space: the mouth and the player share
    // the actor layer) lies over an opaque pixel of the current mask. The status is not
    // looked at.
    bool maskCoversPoint(const eng::Vec2& pointInParent) const {
        if (!collisionData_)
            return false;
        // The mask has one pixel per two points of the picture.
        const eng::Vec2 local = parentToNode().apply(pointInParent);
        return collisionData_->haveCollisionAtCoord(static_cast<int>(local.x * 0.5f),
                                                    static_cast<int>(local.y * 0.5f));
    }
    // Open and maskCoversPoint.
    bool swallowsPoint(const eng::Vec2& pointInParent) const {
        return status_ == StatusOpen && maskCoversPoint(pointInParent);
    }

    // A placed mouth never moves, so its inverse transform is kept; these drop it.
    void setPosition(const eng::Vec2& p) override;
    using CollisableSprite::setPosition;
    void setAnchorPoint(const eng::Vec2& anchor) override;
    void setContentSize(const eng::Size& size) override;

  private:
    // The parts of the placement that change without a virtual setter, checked on each use.
    struct Turn {
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float rotation = 0.0f;
        bool ignoreAnchor = false;
        bool operator==(const Turn&) const = default;
    };
    Turn currentTurn() const {
        return {getScaleX(), getScaleY(), getRotation(), isIgnoreAnchorPointForPosition()};
    }
    const eng::AffineTransform& parentToNode() const {
        if (!cacheValid_ || !(currentTurn() == cachedTurn_))
            refreshPlacement();
        return cachedParentToNode_;
    }
    void refreshPlacement() const;

    void useMask(int index);
    // The three mask steps, 0.2 s apart, as a separate sequence on the mouth.
    void runMaskSteps(int first, int second, int third);

    int status_ = StatusClosed;
    int iDx_ = 0;
    CollisionData* collisionData_ = nullptr;
    mutable Turn cachedTurn_;
    mutable eng::AffineTransform cachedParentToNode_;
    mutable bool cacheValid_ = false;
};

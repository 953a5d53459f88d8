#pragma once

// A mouth in the floor. It opens and closes for ever in a 5.2 s rhythm; while it is open
// (status 1, from 0.6 s to 3.6 s of each cycle) a player whose feet are over its opening is
// swallowed. The opening is a pixel mask at half the picture's resolution, switched in step
// with the picture's three frames.

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "game/actors/CollisableSprite.h"

class CollisionData;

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
    bool maskCoversPoint(const eng::Vec2& pointInParent) const;
    // Open and maskCoversPoint.
    bool swallowsPoint(const eng::Vec2& pointInParent) const {
        return status_ == StatusOpen && maskCoversPoint(pointInParent);
    }

  private:
    // What the mouth's placement in its parent is made of; the inverse transform is rebuilt
    // only when one of these changes, since the test runs every frame and a mouth never moves.
    struct Placement {
        eng::Vec2 position;
        eng::Vec2 anchor;
        eng::Size size;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float rotation = 0.0f;
        bool ignoreAnchor = false;
        bool operator==(const Placement&) const = default;
    };
    Placement currentPlacement() const;
    const eng::AffineTransform& parentToNode() const;

    void useMask(int index);
    // The three mask steps, 0.2 s apart, as a separate sequence on the mouth.
    void runMaskSteps(int first, int second, int third);

    int status_ = StatusClosed;
    int iDx_ = 0;
    CollisionData* collisionData_ = nullptr;
    mutable Placement cachedPlacement_;
    mutable eng::AffineTransform cachedParentToNode_;
    mutable bool cacheValid_ = false;
};

#pragma once

// The door of a side room. While it is closed the room behind it lies under a dark overlay
// (the room's shade node); opening the door clears the overlay in a tenth of a second.

#include "engine/scene/Node.h"
#include "game/actors/CollisableSprite.h"

class RoomDoorSprite : public CollisableSprite {
  public:
    enum Status : int {
        StatusOpen = 0,
        StatusClosed = 1,
    };

    static RoomDoorSprite* create() { return eng::createAndInit<RoomDoorSprite>(); }

    // Closed, without a dark node; false when "main_door_1.png" is not loaded.
    bool init() override;

    virtual int getStatus() const { return status_; }
    // Not owned: the shade is a child of the world.
    virtual eng::Node* getDarkNode() const { return darkNode_; }
    virtual void setDarkNode(eng::Node* node) { darkNode_ = node; }

    // Open at once; the dark node, fully dark again, fades out over 0.1 s.
    void open();
    // Closed at once; the dark node is fully dark.
    void close();

  private:
    int status_ = StatusClosed;
    eng::Node* darkNode_ = nullptr;
};

#pragma once

// Base of every map prop: a picture with a kind and a flag for whether the player sees it.

#include <string>

#include "engine/scene/Sprite.h"

class TerrainSprite : public eng::Sprite {
  public:
    // The prop kinds. Some values are shared by two kinds (10: power item and operating
    // table 2; 25: stretcher and movable bed); code that must tell them apart asks the class.
    enum Type : int {
        TypeUnknown = 0,
        TypeArt = 1,
        TypeBed = 2,
        TypeChair = 3,
        TypeGhostFace = 4,
        TypeGoal = 5,
        TypeItemPower = 10,
        TypeOperating2 = 10,
        TypeOperating3 = 11,
        TypeItemKey = 12,
        TypeLocker = 14,
        TypeMirror = 17,
        TypeOperating1 = 19,
        TypePlant = 22,
        TypeSideThunder = 23,
        TypeSideWindow = 24,
        TypeStretcher = 25,
        TypeSwitch = 26,
        TypeSwitchHint1 = 28,
        TypeSwitchHint2 = 29,
        TypeTrapDoor = 30,
        TypeBlood1 = 31,
        TypeBlood2 = 32,
        TypeMouth = 33,
        TypeHands = 34,
        TypeRoomDoor = 35,
    };

    // A plain prop of that kind; null for a kind without a picture of its own (0, 26, and
    // the kinds whose class brings its own picture).
    static TerrainSprite* create(Type type);
    // The prop a map names; see PropFactory for the rules. Null when nothing fits.
    static TerrainSprite* create(const std::string& name);
    // Registers "item_power_up" and "item_key" unless the cache has them.
    static void makeAnimation();
    // The picture of a kind in the table every prop class shares; empty when it has none.
    static std::string pictureForType(Type type);

    virtual void processOnSight() { onSight_ = true; }
    virtual void processOutSight() { onSight_ = false; }
    using eng::Sprite::init;
    // Shows the kind's picture; false when it has none or the frame is not loaded.
    virtual bool init(Type type);
    virtual Type getType() const { return type_; }
    virtual void setType(Type type) { type_ = type; }
    virtual bool getOnSight() const { return onSight_; }

    TerrainSprite() = default;

  protected:
    // For classes that bring their own picture.
    bool initWithTypeAndFrame(Type type, const std::string& frameName);

  private:
    Type type_ = TypePlant;
    bool onSight_ = false;
};

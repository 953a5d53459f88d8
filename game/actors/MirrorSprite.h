#pragma once

// A mirror on the wall. While the player stands on the tile in front of it, a reflection
// fades in over the glass; it fades out again when he steps away.

#include "engine/base/Geometry.h"
#include "game/actors/TerrainSprite.h"

class MirrorSprite : public TerrainSprite {
  public:
    static constexpr int kReflectionTag = 1;
    static constexpr float kFadeLength = 0.2f;

    static MirrorSprite* create() { return eng::createAndInit<MirrorSprite>(); }

    // False when "main_mirror_1.png" or "main_mirror_2.png" is not loaded.
    bool init() override;

    // Fades the reflection in, once, when the mirror may reflect.
    void processOnSight() override;
    // Fades it out when it was shown.
    void processOutSight() override;

    // The tile (column, row) in front of the mirror; (-1, -1) until the world sets it.
    virtual eng::Vec2 getSensorCoordinate() const { return sensorCoordinate_; }
    virtual void setSensorCoordinate(const eng::Vec2& tile) { sensorCoordinate_ = tile; }
    virtual float getTimerOnSight() const { return timerOnSight_; }
    virtual void setTimerOnSight(float seconds) { timerOnSight_ = seconds; }
    virtual bool getShouldReflect() const { return shouldReflect_; }
    virtual void setShouldReflect(bool reflect) { shouldReflect_ = reflect; }
    virtual bool getIsWatching() const { return isWatching_; }
    virtual void setIsWatching(bool watching) { isWatching_ = watching; }

    eng::Sprite* getReflection() const { return reflection_; }

  private:
    eng::Vec2 sensorCoordinate_{-1, -1};
    float timerOnSight_ = 0.0f;
    bool shouldReflect_ = false;
    bool isWatching_ = false;
    eng::Sprite* reflection_ = nullptr;  // child
};

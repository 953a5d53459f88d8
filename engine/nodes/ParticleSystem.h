#pragma once

// A particle emitter node driven by a ParticleConfig (the "particle designer" plist): gravity
// and radial emitters, emission rate = maxParticles / lifespan, colours, sizes and spins that
// move from start to finish over each particle's life. Every variance draws from
// Random::shared(), so a seeded run repeats exactly.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/ParticleConfig.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class ParticleSystem : public Node {
  public:
    // Free: particles stay where they were emitted when the node moves (smoke, sparks).
    // Relative: they move with the node.
    enum class PositionType { Free, Relative };

    // Null (logged) when the file cannot be read or has no usable texture.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& textureKey = "particle");

    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    // Removes the node from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }

    // Emitting; false after the duration ran out or stopSystem.
    bool isActive() const { return active_; }
    void stopSystem();
    // Kills every particle and starts emitting again.
    void resetSystem();
    std::size_t getParticleCount() const { return particles_.size(); }

    void update(float dt) override;
    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;

    ParticleSystem() = default;
    bool init(const ParticleConfig& config, Texture* texture);

  private:
    struct Particle {
        Vec2 position;  // from the emitter origin, points
        Vec2 origin;    // world position of the emitter at birth (Free)
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        // Radial mode.
        float angle = 0;  // radians
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };
    void emitOne();

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace eng

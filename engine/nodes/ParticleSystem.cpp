/*
 * Simulates short-lived particles and draws them as textured quads. create loads a configuration,
 * createWithConfig finds its texture, and init stores both and schedules update. Each update emits
 * what the rate allows, ages and moves the particles, erases the expired ones and, if asked,
 * detaches a finished emitter. emitOne fixes a particle's rates of change at birth, so update only
 * has to scale them by dt.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/RenderContext.h"

namespace eng {

namespace {
constexpr int kGlOne = 1;

float randomMinus1To1() {
    return Random::shared().nextFloat(-1.0f, 1.0f);
}

float channel(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel gets its own random draw, and the braces fix the order as r, g, b, a, which a
// seeded run depends on. A base of 0.9 with variance 0.3 spans 0.6 to 1.2, and the clamp cuts the
// top to 1.
Color4F varied(const Color4F& base, const Color4F& variance) {
    return {channel(base.r + variance.r * randomMinus1To1()),
            channel(base.g + variance.g * randomMinus1To1()),
            channel(base.b + variance.b * randomMinus1To1()),
            channel(base.a + variance.a * randomMinus1To1())};
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleConfigResult result = loadParticleConfig(plistFile);
    if (!result.ok) {
        ENG_LOG_WARN("particle", "%s", result.error.c_str());
        return nullptr;
    }
    return createWithConfig(result.config, plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& textureKey) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* texture = nullptr;
    // A named file wins over embedded image data. The embedded image has no file name, so its
    // cache key is built from textureKey: fire.plist becomes fire.plist#textureImageData.
    if (!config.textureFile.empty())
        texture = cache.addImage(config.textureFile);
    else if (config.embeddedTexture)
        texture = cache.addImage(textureKey + "#textureImageData", *config.embeddedTexture);
    if (!texture) {
        ENG_LOG_WARN("particle", "%s: no texture", textureKey.c_str());
        return nullptr;
    }
    return createAndInit<ParticleSystem>(config, texture);
}

bool ParticleSystem::init(const ParticleConfig& config, Texture* texture) {
    if (!Node::init())
        return false;
    config_ = config;
    texture_ = texture;
    // update never emits past maxParticles, so this one reservation covers all later growth. A
    // negative maximum counts as zero, since the cast would turn it into a huge size.
    particles_.reserve(static_cast<std::size_t>(std::max(config.maxParticles, 0)));
    setPosition(config.sourcePosition);
    // The timer waits for onEnter, as every node's does.
    scheduleUpdate();
    return true;
}

// Ends emission only; living particles go on moving and fading until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The order of the random draws matters: adding or moving one changes everything that follows in a
// seeded run.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * randomMinus1To1());
    p.position = {c.sourcePositionVariance.x * randomMinus1To1(),
                  c.sourcePositionVariance.y * randomMinus1To1()};
    // Recorded in both position modes, so a switch to Free also works for particles already alive.
    p.origin = convertToWorldSpace(Vec2::ZERO);
    p.color = varied(c.startColor, c.startColorVariance);
    const Color4F end = varied(c.finishColor, c.finishColorVariance);
    // Avoids dividing by a zero lifetime. Such a particle is erased by the same update that
    // emitted it, so its rates do not show.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    // Rates are per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
    // A finish size of -1 keeps the start size.
    const float endSize =
        c.finishSize < 0.0f
            ? p.size
            : std::max(0.0f, c.finishSize + c.finishSizeVariance * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.rotationStart + c.rotationStartVariance * randomMinus1To1();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * randomMinus1To1();
    p.deltaRotation = (endRotation - p.rotation) / life;

    // In gravity mode this is the launch direction, in radial mode the starting angle on the
    // circle.
    const float angle = degreesToRadians(c.angle + c.angleVariance * randomMinus1To1());
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = c.speed + c.speedVariance * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration =
            c.radialAcceleration + c.radialAccelerationVariance * randomMinus1To1();
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * randomMinus1To1();
    } else {
        // Radial particles start at the maximum radius and move towards the minimum: from 100 to 0
        // over 2 seconds is -50 per second.
        p.radius = c.maxRadius + c.maxRadiusVariance * randomMinus1To1();
        const float endRadius = c.minRadius + c.minRadiusVariance * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Converted here, so the field holds radians per second and can be added straight to
        // angle.
        p.degreesPerSecond =
            degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1());
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    Node::update(dt);
    const auto capacity = static_cast<std::size_t>(std::max(config_.maxParticles, 0));
    const float rate = config_.emissionRate();
    if (active_ && rate > 0.0f) {
        const float interval = 1.0f / rate;
        // Time is saved up only while there is room. Otherwise a full system would build a backlog
        // and release it as a burst once particles died.
        if (particles_.size() < capacity)
            emitCounter_ += dt;
        // The remainder carries over to the next frame: at 10 particles a second the interval is
        // 0.1, so a dt of 0.25 emits two and leaves 0.05.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration never ends by itself; such an emitter runs until stopSystem.
        if (config_.duration >= 0.0f && elapsed_ > config_.duration)
            stopSystem();
    }

    const bool gravityMode = config_.emitterType == ParticleConfig::EmitterType::Gravity;
    for (Particle& p : particles_) {
        // Particles emitted just above are aged and moved in this pass too, by the full dt.
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f)
            continue;
        if (gravityMode) {
            // The position is relative to the emitter, so it also points away from it. Exactly at
            // the emitter there is no direction to normalise, and gravity alone acts.
            const Vec2 radial = p.position.isZero() ? Vec2() : p.position.getNormalized();
            const Vec2 tangential = radial.perp() * p.tangentialAcceleration;
            const Vec2 acceleration = radial * p.radialAcceleration + tangential + config_.gravity;
            // direction is a velocity and changes before the position does: (0, 100) under gravity
            // (0, -200) for 0.1 seconds becomes (0, 80), a move of 8 points.
            p.direction += acceleration * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius each time. The minus signs put angle 0
            // to the left: radius 50 gives (-50, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Channels may drift slightly outside 0..1 here; draw clamps them before converting to
        // bytes.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // std::remove_if keeps the survivors in emission order, so newer particles still draw over
    // older ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0.0f; }),
                     particles_.end());

    // Stays the last step, so that no member is used after removeFromParent, which may end this
    // object's life.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || !texture_)
        return;
    const std::uint8_t opacity = getDisplayedOpacity();
    const BlendMode blend =
        config_.blendFuncDestination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    auto flush = [&] {
        if (!vertices.empty())
            context.getBackend().drawTriangles(texture_.get(), vertices.data(),
                                               static_cast<int>(vertices.size()), indices.data(),
                                               static_cast<int>(indices.size()), blend);
        vertices.clear();
        indices.clear();
    };
    for (const Particle& p : particles_) {
        // Free positions are already in world space and bypass nodeToWorld, so moving the node
        // leaves them in place.
        const Vec2 centre = positionType_ == PositionType::Free ? p.origin + p.position
                                                                : nodeToWorld.apply(p.position);
        const float half = p.size * 0.5f;
        // Alpha is scaled by the node's opacity instead of 255, which combines the two: 0.5 at
        // opacity 200 gives 100.
        const Color4B color(static_cast<std::uint8_t>(channel(p.color.r) * 255.0f + 0.5f),
                            static_cast<std::uint8_t>(channel(p.color.g) * 255.0f + 0.5f),
                            static_cast<std::uint8_t>(channel(p.color.b) * 255.0f + 0.5f),
                            static_cast<std::uint8_t>(channel(p.color.a) * opacity + 0.5f));
        // Clockwise spin, as node rotations.
        const float r = -degreesToRadians(p.rotation);
        // ax and ay are the quad's rotated half axes, and each corner is the centre plus or minus
        // both.
        const Vec2 ax = Vec2(std::cos(r), std::sin(r)) * half;
        const Vec2 ay = Vec2(-std::sin(r), std::cos(r)) * half;
        const auto base = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({centre - ax - ay, {0, 1}, color});
        vertices.push_back({centre + ax - ay, {1, 1}, color});
        vertices.push_back({centre - ax + ay, {0, 0}, color});
        vertices.push_back({centre + ax + ay, {1, 0}, color});
        for (std::uint16_t i : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<std::uint16_t>(base + i));
        // Indices are 16-bit and cannot pass 65535, so a batch goes out at 64000 vertices, or
        // 16000 particles, and base starts again from 0.
        if (vertices.size() >= 64000)
            flush();
    }
    flush();
}

}  // namespace eng

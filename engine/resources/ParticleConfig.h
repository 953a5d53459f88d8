#pragma once

// Particle emitter settings as the common "particle designer" plist keys describe them.
// Values stay in the file's units (points, degrees counter-clockwise, seconds, y up).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/resources/Image.h"

namespace eng {

struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radial = 1 };

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float duration = -1.0f;  // seconds; -1 emits forever
    float lifespan = 0.0f;
    float lifespanVariance = 0.0f;
    float angle = 0.0f;
    float angleVariance = 0.0f;
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;
    float startSize = 0.0f;
    float startSizeVariance = 0.0f;
    float finishSize = 0.0f;
    float finishSizeVariance = 0.0f;
    float rotationStart = 0.0f;
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;
    Color4F startColor;
    Color4F startColorVariance;
    Color4F finishColor;
    Color4F finishColorVariance;
    int blendFuncSource = 1;            // GL enum numbers: GL_ONE
    int blendFuncDestination = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;

    // Radial mode.
    float maxRadius = 0.0f;
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    // The picture: a file (full path) when textureFileName names one beside the plist,
    // otherwise the decoded textureImageData.
    std::string textureFile;
    std::shared_ptr<const Image> embeddedTexture;

    float emissionRate() const {
        return lifespan > 0.0f ? static_cast<float>(maxParticles) / lifespan : 0.0f;
    }
};

struct ParticleConfigResult {
    bool ok = false;
    ParticleConfig config;
    std::string error;  // "<file>: <reason>" when !ok
};

ParticleConfigResult loadParticleConfig(const std::string& filename);
// `path` is the full path the texture name is resolved against.
ParticleConfigResult parseParticleConfig(std::string_view plistText, const std::string& path);

}  // namespace eng

/*
 * Checks the ending particle description for complete, plausible numbers, for motion that carries
 * particles down into view, and for a texture with faded edges. Each test gets a freshly parsed
 * dictionary from SetUp, and numeric lookups go through number(), which reports missing or wrongly
 * typed entries itself. The motion test works out the path by formula, without running an emitter.
 * The texture test follows the file name stored in the dictionary to the image and sorts its
 * pixels by alpha.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DecodedSound.h"
#include "PlistFile.h"

namespace content_test {
namespace {

class EndingParticle : public ::testing::Test {
  protected:
    // An unreadable or malformed file throws here, so the test body does not run.
    void SetUp() override { dict_ = readPlistDict(contentPath("particle/ending_particle.plist")); }
    // A missing key records a failure and yields 0.0, letting the test continue and report further
    // keys. A wrong type is also only recorded; the text is still converted, and std::stod throws
    // if it does not begin with a number.
    double number(const std::string& key) {
        auto it = dict_.find(key);
        if (it == dict_.end()) {
            ADD_FAILURE() << "missing " << key;
            return 0.0;
        }
        EXPECT_TRUE(it->second.type == "real" || it->second.type == "integer") << key;
        return std::stod(it->second.text);
    }
    std::map<std::string, PlistValue> dict_;
};

TEST_F(EndingParticle, HasTheGravityEmitterKeysWithNumbers) {
    const char* keys[] = {"emitterType",
                          "maxParticles",
                          "duration",
                          "particleLifespan",
                          "particleLifespanVariance",
                          "angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "gravityx",
                          "gravityy",
                          "radialAcceleration",
                          "tangentialAcceleration",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "finishParticleSizeVariance",
                          "rotationStart",
                          "rotationEnd",
                          "startColorRed",
                          "startColorGreen",
                          "startColorBlue",
                          "startColorAlpha",
                          "startColorVarianceRed",
                          "startColorVarianceGreen",
                          "startColorVarianceBlue",
                          "startColorVarianceAlpha",
                          "finishColorRed",
                          "finishColorGreen",
                          "finishColorBlue",
                          "finishColorAlpha",
                          "finishColorVarianceRed",
                          "finishColorVarianceGreen",
                          "finishColorVarianceBlue",
                          "finishColorVarianceAlpha",
                          "blendFuncSource",
                          "blendFuncDestination"};
    for (const char* key : keys) {
        // The result is dropped on purpose: the call is made for the presence and type checks
        // inside number().
        number(key);
    }
    EXPECT_EQ(number("emitterType"), 0.0);
    EXPECT_GT(number("maxParticles"), 0.0);
    // Accepts a positive length or exactly -1, the format's value for an emitter that runs without
    // end; zero is rejected.
    EXPECT_TRUE(number("duration") == -1.0 || number("duration") > 0.0);
    // Keeps the shortest possible life above zero: 3 s with a variance of 1 s still leaves 2 s.
    EXPECT_GT(number("particleLifespan"), number("particleLifespanVariance"));
    for (const char* c : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                          "finishColorRed", "finishColorGreen", "finishColorBlue"}) {
        EXPECT_GE(number(c), 0.0) << c;
        EXPECT_LE(number(c), 1.0) << c;
    }
    // GL_ZERO, GL_ONE or GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE.
    for (const char* b : {"blendFuncSource", "blendFuncDestination"}) {
        const double v = number(b);
        // These small integers are exact in a double, so comparing with == is reliable here.
        EXPECT_TRUE(v == 0 || v == 1 || (v >= 0x300 && v <= 0x308)) << b << " = " << v;
    }
}

TEST_F(EndingParticle, FallsIntoViewFromAboveTheTopEdge) {
    // Placed 150 points above the visible top: a typical particle must travel further down.
    const double life = number("particleLifespan");
    // std::sin takes radians, while the file gives the angle in degrees.
    const double rad = number("angle") * 3.14159265358979 / 180.0;
    const double vy = number("speed") * std::sin(rad);
    // Distance fallen under constant acceleration, with y pointing up, hence the minus sign. For
    // example, speed 50 at -90 degrees, gravity -100 and a life of 2 s give -(-100 - 200) = 300
    // points, enough to pass 150. Variances and the radial and tangential terms are left out.
    const double drop = -(vy * life + 0.5 * number("gravityy") * life * life);
    EXPECT_GT(drop, 150.0);
    // Particles must end more transparent than they start, so they fade instead of vanishing at
    // full strength.
    EXPECT_LT(number("finishColorAlpha"), number("startColorAlpha"));
}

TEST_F(EndingParticle, TextureExistsWithSoftAlpha) {
    // Fatal, because the operator[] lookups below would otherwise insert an empty entry and build
    // a path from it.
    ASSERT_TRUE(dict_.count("textureFileName"));
    EXPECT_EQ(dict_["textureFileName"].type, "string");
    const std::string path = contentPath("particle/" + dict_["textureFileName"].text);
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << path << ": " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made an independent copy, so the loaded surface can go before the result is
    // checked; this way it is also released if the next assertion ends the test.
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    int opaque = 0, clear = 0, partial = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8 a = row[x * 4 + 3];
            // The three bands cover 0 to 7, 8 to 200 and 201 to 255, so each pixel lands in
            // exactly one.
            opaque += a > 200 ? 1 : 0;
            clear += a < 8 ? 1 : 0;
            partial += (a >= 8 && a <= 200) ? 1 : 0;
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
    // The division is in integers: with 100 opaque pixels at least 26 partial ones are needed. A
    // hard-edged shape has few in-between pixels and fails.
    EXPECT_GT(partial, opaque / 4) << "edges should fade, not cut";
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace content_test

/*
 * Runs particle systems for a set number of frames on the headless harness and checks how many
 * particles live, how they move and fade, and when a system ends. Tests start from one shared
 * configuration, change a few fields and add the system to the running scene, where advancing
 * frames drives emission and drawing. The expected counts follow from the emission rate, the
 * maximum particle count divided by the lifespan. The shared random generator is seeded so that a
 * run can be repeated.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace eng;

namespace {
ParticleConfig baseConfig(const std::string& texture) {
    ParticleConfig c;
    // With a lifespan of 2 seconds this gives 50 / 2 = 25 particles a second.
    c.maxParticles = 50;
    c.lifespan = 2.0f;
    // A negative duration means the system never stops emitting by itself.
    c.duration = -1.0f;
    c.startSize = 10.0f;
    c.finishSize = 10.0f;
    c.startColor = Color4F(1, 1, 1, 1);
    // Only alpha differs between start and finish, so a particle's alpha tells how far through its
    // life it is.
    c.finishColor = Color4F(1, 1, 1, 0);
    c.blendFuncDestination = 1;  // GL_ONE: additive
    c.textureFile = texture;
    return c;
}

class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        root.writePicture("particle/dot.png", 8, 8);
        scene = Scene::create();
        harness.runScene(scene);
        Random::shared().seed(7);
    }
    std::string dot() const { return root.full("particle/dot.png"); }

    TestHarness harness;
    test::TempResourceRoot root;
    Scene* scene = nullptr;
};
}  // namespace

TEST_F(Particles, EmitsAtMaxParticlesOverLifespanUpToTheLimit) {
    ParticleSystem* system = ParticleSystem::createWithConfig(baseConfig(dot()));
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    // One second is less than the lifespan, so nothing has died yet and the count is simply what
    // was emitted: 25.
    harness.advanceSeconds(1.0f);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 25.0, 1.0);
    harness.advanceSeconds(3.0f);
    // Particles die at two seconds while new ones arrive every 1/25 s: 48 to 50 alive.
    EXPECT_GE(system->getParticleCount(), 48u);
    EXPECT_LE(system->getParticleCount(), 50u);
    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 1u);
    // All particles share one draw call, each as two triangles of three vertices.
    EXPECT_EQ(draws[0].vertices.size(), system->getParticleCount() * 6);
    EXPECT_EQ(draws[0].blend, BlendMode::Additive);
}

TEST_F(Particles, GravityPullsAndColoursFadeOverTheLife) {
    ParticleConfig c = baseConfig(dot());
    c.maxParticles = 4;
    c.lifespan = 4.0f;  // one particle a second
    c.gravity = Vec2(0, -20);
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    system->setPosition(100, 300);
    scene->addChild(system);
    // Emission is timed from the frame after this one. The next 61 frames last just over a second,
    // long enough for the first particle and too short for a second.
    harness.advanceFrames(1);  // the frame that starts the node
    harness.advanceFrames(61);
    ASSERT_EQ(system->getParticleCount(), 1u);
    harness.advanceFrames(120);
    // The oldest particle, a little over two seconds old, draws first.
    const RecordedDraw& draw = harness.backend().getDraws().at(0);
    // Vertices 0 and 5 are opposite corners of the quad, so their average is the particle's centre
    // and their difference in x is its width.
    const Vec2 centre = (draw.vertices[0].position + draw.vertices[5].position) * 0.5f;
    // With no sideways pull x stays at 100. The fall is a sum over steps, with gravity added to
    // the speed before each move: 20 * (121 * 122 / 2) / 3600 = 41.0 points, slightly more than
    // the 40.7 of the smooth formula.
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    // Falling at 20 points/s^2 for 121 or 122 steps of 1/60 s: 41.0 to 41.7 points.
    EXPECT_NEAR(centre.y, 300.0f - 41.35f, 0.4f);
    // Halfway through its life: alpha halfway from 255 to 0.
    EXPECT_NEAR(draw.vertices[0].color.a, 128, 6);
    EXPECT_NEAR(draw.vertices[5].position.x - draw.vertices[0].position.x, 10.0f, 1e-3f);
}

TEST_F(Particles, AFiniteSystemStopsAndRemovesItselfWhenTheLastParticleDies) {
    ParticleConfig c = baseConfig(dot());
    c.duration = 0.5f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    harness.advanceSeconds(1.0f);
    EXPECT_FALSE(system->isActive());
    // Emission ended at 0.5 seconds and no particle is 2 seconds old yet, so the living are all
    // that were emitted: 25 * 0.5 = 12.5, hence 12 or 13.
    const std::size_t emitted = system->getParticleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 12.0, 1.0);
    harness.advanceSeconds(2.0f);
    // The last particle dies by about 2.5 seconds and 3 have passed. The scene is asked, not
    // `system`, because removal may have destroyed it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, ASeededRunRepeatsExactly) {
    ParticleConfig c = baseConfig(dot());
    c.angleVariance = 180;
    c.speed = 50;
    c.speedVariance = 20;
    c.startColorVariance = Color4F(0.5f, 0.5f, 0.5f, 0);
    auto run = [&] {
        TestHarness h;
        Scene* s = Scene::create();
        h.runScene(s);
        // Seeding again in each run is essential: the generator is shared, so the second run would
        // otherwise carry on from where the first one left it.
        Random::shared().seed(99);
        s->addChild(ParticleSystem::createWithConfig(c));
        h.advanceSeconds(1.5f);
        // The vertices are copied because the harness that recorded them is destroyed when the
        // lambda returns.
        return std::vector<Vertex>(h.backend().getDraws().at(0).vertices);
    };
    const auto first = run();
    const auto second = run();
    // Equal sizes are required before the loop, which indexes both lists with one counter.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].color, second[i].color);
    }
}

TEST_F(Particles, AFileWithAnEmbeddedOrMissingTextureLoadsOrFailsCleanly) {
    root.write("particle/none.plist",
               "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key>"
               "<real>1</real><key>textureFileName</key><string>gone.png</string></dict>"
               "</plist>");
    test::LogCapture log;
    // A texture that cannot be found makes the whole load fail, with the file name in the log,
    // instead of giving a system without a picture.
    EXPECT_EQ(ParticleSystem::create("none.plist"), nullptr);
    EXPECT_GE(log.count("gone.png"), 1);
    root.write("particle/ok.plist",
               "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key>"
               "<real>1</real><key>textureFileName</key><string>dot.png</string></dict></plist>");
    ParticleSystem* system = ParticleSystem::create("ok.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    // The rate comes from the values in the file: 5 particles / 1 second.
    EXPECT_FLOAT_EQ(system->getConfig().emissionRate(), 5.0f);
}

/*
 * Puts up a small test scene without loading any picture: one disc is drawn into memory and shared
 * by all the sprites. Launching sets the resolution first and builds the scene after it, since the
 * layout is worked out from the window size. From then on actions turn the discs, while touches
 * and a scheduled step both move the cursor sprite. Going to the background stops the director and
 * the sound, and coming back starts both again.
 */
#include "game/app/PlaceholderFirstScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/VirtualInput.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace game {

namespace {

// A soft white disc with a darker notch, so that turning is visible.
eng::Texture* discTexture(int size) {
    // The resize leaves every byte zero, and the loop then writes all four of each pixel. The size
    // is widened before multiplying so that the product is not computed in int.
    auto image = std::make_shared<eng::Image>();
    image->width = image->height = size;
    image->rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the half, so the disc is symmetrical. `d` is
            // 0 in the middle and 1 at the rim.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d = std::hypot(dx, dy) / r;
            // Opaque up to d = 0.75, then fading to nothing at the rim: d = 0.9 gives 0.4, an
            // alpha of about 102. The clamp keeps the corners, where d is above 1, from going
            // negative.
            const float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            // With size 96 the notch reaches 7.2 pixels to either side of the centre line and
            // starts 16.8 pixels out, in the rows above the middle.
            const bool notch = dy < 0 && std::abs(dx) < r * 0.15f && d > 0.35f;
            std::uint8_t* p = image->rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            p[0] = p[1] = p[2] = notch ? 60 : 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    return eng::Texture::create(std::move(image), "placeholder disc");
}

// The window size must be final before this is called, as `middle` is fixed here once.
eng::Scene* makeScene() {
    eng::Director& director = eng::Director::getInstance();
    const eng::Size win = director.getWinSize();
    const eng::Vec2 middle{win.width * 0.5f, win.height * 0.5f};

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({12, 10, 24, 255}), 0);
    eng::Texture* disc = discTexture(96);

    static constexpr std::array<eng::Color3B, 5> kTints{
        {{255, 255, 0}, {60, 120, 255}, {40, 220, 90}, {255, 60, 60}, {255, 60, 255}}};
    eng::Node* ring = eng::Node::create();
    ring->setPosition(middle);
    scene->addChild(ring, 1);
    for (std::size_t i = 0; i < kTints.size(); ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(disc);
        // Five discs stand 72 degrees apart, 90 units from the ring's centre; the second is at
        // about (27.8, 85.6). The positions are relative to the ring, so turning the ring carries
        // them round the middle of the screen.
        const float angle = static_cast<float>(i) * 2.0f * eng::kPi / kTints.size();
        sprite->setPosition(eng::Vec2{std::cos(angle), std::sin(angle)} * 90.0f);
        sprite->setColor(kTints[i]);
        sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 360.0f)));
        ring->addChild(sprite);
    }
    // Turns against the discs' own spin: 180 degrees a second less 45 leaves each disc turning at
    // 135 on the screen.
    ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(8.0f, -360.0f)));

    eng::Sprite* cursor = eng::Sprite::createWithTexture(disc);
    cursor->setScale(0.5f);
    cursor->setOpacity(200);
    cursor->setPosition(middle);
    scene->addChild(cursor, 2);
    auto* follow = eng::EventListenerTouchOneByOne::create();
    // This handler, the next one and the scheduled step hold `cursor` as a bare pointer, so none
    // of them may run once the sprite is gone.
    follow->onTouchBegan = [cursor](eng::Touch* touch, eng::Event*) {
        cursor->setPosition(touch->getLocation());
        return true;
    };
    follow->onTouchMoved = [cursor](eng::Touch* touch, eng::Event*) {
        cursor->setPosition(touch->getLocation());
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(follow, cursor);
    cursor->schedule(
        [cursor](float dt) {
            // Scaled by dt so that the speed does not depend on the frame rate: a stick value of 1
            // moves 160 units a second, about 2.7 in a frame of 1/60 s.
            const eng::Vec2 stick = eng::VirtualInput::shared().stick;
            cursor->setPosition(cursor->getPosition() + stick * (160.0f * dt));
        },
        "stick");
    return scene;
}

}  // namespace

bool PlaceholderFirstScene::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    director.setAnimationInterval(1.0 / 60.0);
    director.setContentScaleFactor(2.0f);
    director.setDesignResolutionSize(320, 480, eng::ResolutionPolicy::FixedWidth);
    const eng::Size win = director.getWinSize();
    ENG_LOG_INFO("app", "windowSize %f x %f", win.width, win.height);
    // The stage number has no other effect here: the same scene follows whatever it is.
    if (stage_ > 0)
        ENG_LOG_INFO("app", "stage %d asked for; stages are not playable yet", stage_);
    director.runWithScene(makeScene());
    return true;
}

void PlaceholderFirstScene::applicationDidEnterBackground() {
    eng::Director& director = eng::Director::getInstance();
    director.pause();
    director.stopAnimation();
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
    eng::AudioEngine::getInstance().pauseAllEffects();
}

// Undoes each of the four steps taken on going to the background; a step added to one of the two
// needs its counterpart in the other.
void PlaceholderFirstScene::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::getInstance();
    director.resume();
    director.startAnimation();
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
    eng::AudioEngine::getInstance().resumeAllEffects();
}

}  // namespace game

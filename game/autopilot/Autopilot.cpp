/*
 * Runs attempts at one stage, frame by frame. beforeFrame waits for the stage's scene, taps away
 * the screens that come before play and then calls play, which asks the driver for the stick and
 * the taps. Once an attempt has its scene, it closes through endAttempt, which prints report_ and
 * either brings up a new scene or sets done_. From then on beforeFrame does nothing.
 */
#include "game/autopilot/Autopilot.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/Menu.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/PlayerSprite.h"
#include "game/autopilot/StageDriver.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/world/GameWorldNode.h"

namespace autopilot {

namespace {

constexpr int kTapPause = 30;
// Frames to wait for the stage to come on screen before giving up on it.
constexpr int kSceneWait = 1200;

// A hit or a fall already counts, so an attempt need not wait for StatusDead.
bool isDeath(PlayerSprite::Status status) {
    return status == PlayerSprite::StatusHit || status == PlayerSprite::StatusDead ||
           status == PlayerSprite::StatusFalling;
}

}  // namespace

Autopilot::Autopilot(AutopilotOptions options, eng::InputQueue& queue, eng::VirtualInput& input)
    : options_(options), queue_(queue), input_(input) {}

Autopilot::~Autopilot() = default;

// Queues a press and its release within one frame. The cooldown holds back the taps on the screens
// before play, but not those the driver asks for.
void Autopilot::tap(eng::Vec2 point) {
    queue_.push(eng::TouchPhase::Began, 0, point);
    queue_.push(eng::TouchPhase::Ended, 0, point);
    tapCooldown_ = kTapPause;
}

void Autopilot::beforeFrame(int /*frame*/) {
    if (done_)
        return;
    // Counted down before the checks below: after a tap on frame 100 the next one can come on
    // frame 130.
    if (tapCooldown_ > 0)
        --tapCooldown_;
    auto* scene = dynamic_cast<GameScene*>(eng::Director::getInstance().getRunningScene());
    if (!scene || scene->getStage() != options_.stage) {
        // A push left over from play must not carry on into another screen.
        input_.stick = {};
        if (scene_) {
            // The attempt's scene went away without an end the autopilot saw.
            endAttempt(nullptr, "the stage ended unexpectedly");
        } else if (++waitFrames_ > kSceneWait) {
            // attempt_ goes up only when a scene is seen, so the number is raised by hand here.
            // This happens on the 1201st frame of waiting, and attempts still left are dropped.
            report_ = {};
            report_.stage = options_.stage;
            report_.mode = options_.safe ? "safe" : "real";
            report_.attempt = attempt_ + 1;
            report_.gaveUp = "the stage never came on screen";
            std::printf("%s\n", report_.toJson().c_str());
            std::fflush(stdout);
            done_ = true;
        }
        return;
    }
    // scene_ is null between attempts, so the first frame that shows the stage opens a new report
    // under the next number.
    if (scene != scene_) {
        scene_ = scene;
        driver_.reset();
        waitFrames_ = 0;
        report_ = {};
        report_.stage = options_.stage;
        report_.mode = options_.safe ? "safe" : "real";
        report_.attempt = ++attempt_;
    }
    if (scene->getChildByTag(GameScene::kTapToStartTag)) {
        if (tapCooldown_ == 0)
            tap({eng::Director::getInstance().getWinSize().width * 0.5f,
                 eng::Director::getInstance().getWinSize().height * 0.5f});
        return;
    }
    if (eng::Node* panel = scene->getChildByTag(GameScene::kChanceTimePanelTag)) {
        eng::Node* close = panel->getChildByTag(GameScene::kChanceTimeCloseMenuTag);
        // The button's position is relative to the panel, so the panel converts it. Play stays on
        // hold until the panel is gone.
        if (close && tapCooldown_ == 0)
            tap(panel->convertToWorldSpace(close->getPosition()));
        return;
    }
    GameLayer* layer = scene->getGameLayer();
    if (!scene->getIsGameStart() || !layer || !layer->getIsPlaying())
        return;
    play(*scene);
}

void Autopilot::play(GameScene& scene) {
    GameLayer& layer = *scene.getGameLayer();
    PlayerSprite& player = *layer.getGameWorld()->getPlayerSprite();
    // Made on the first frame of play, because the driver measures the player and maps the world
    // in its constructor. The harmless setting belongs to this scene's player, so it is made anew
    // for each attempt.
    if (!driver_) {
        player.setIsHarmless(options_.safe);
        driver_ = std::make_unique<StageDriver>(layer, !options_.safe);
    }
    // Looked at before death, so a clear wins if both show on the same frame.
    if (layer.getChildByTag(GameLayer::kStageClearTag)) {
        report_.cleared = true;
        endAttempt(&scene, "");
        return;
    }
    if (isDeath(player.getStatus())) {
        report_.deaths = 1;
        report_.deathAt = player.getPosition();
        report_.deathTile = layer.getGameWorld()->tileCoordinateForPosition(player.getPosition());
        endAttempt(&scene, "");
        return;
    }
    // The default 300 seconds make 18000 frames. The test comes before the count, so the driver
    // gets no more steps than that.
    if (report_.frames >= static_cast<int>(options_.timeLimit * 60.0f)) {
        endAttempt(&scene, "time limit");
        return;
    }
    ++report_.frames;
    const DriverInput in = driver_->step();
    // The input of a step that gives up is thrown away.
    if (!driver_->getGaveUp().empty()) {
        endAttempt(&scene, driver_->getGaveUp());
        return;
    }
    input_.stick = in.stick;
    if (in.tap)
        tap(*in.tap);
}

// A null scene means the stage is already gone, and the report then keeps its 0 keys. gaveUp may
// refer to the driver's own string, so it has to be copied into the report before driver_.reset().
void Autopilot::endAttempt(GameScene* scene, const std::string& gaveUp) {
    input_.stick = {};
    report_.gaveUp = gaveUp;
    if (scene) {
        const PlayerSprite& player = *scene->getGameLayer()->getGameWorld()->getPlayerSprite();
        report_.keys = player.getItemKey()->getCurrentQuantity();
    }
    if (driver_)
        report_.itemsUsed = driver_->getItemsUsed();
    if (report_.cleared)
        ++clears_;
    std::printf("%s\n", report_.toJson().c_str());
    std::fflush(stdout);
    driver_.reset();
    scene_ = nullptr;
    if (attempt_ >= options_.attempts) {
        done_ = true;
        return;
    }
    startNextAttempt();
}

void Autopilot::startNextAttempt() {
    if (GameScene* next = GameScene::sceneWithGameMode(GameModeNormal, options_.stage, false))
        eng::Director::getInstance().replaceScene(next);
    else
        done_ = true;
}

}  // namespace autopilot

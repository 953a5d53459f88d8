#pragma once

// A headless stage for playing a world: the actor stage (built content, every missing sprite
// frame a failure, recording sound device on the fixed clock) plus the maps, the actors'
// animations, a world from a map in the running scene and a recording player delegate. Steps
// drive the world frame by frame as the game layer does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/resources/FileUtils.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/world/GameWorldNode.h"
#include "tests/game/actors/ActorTestStage.h"
#include "tests/game/actors/RecordingPlayerDelegate.h"

namespace world_play_test {

class WorldPlayStage : public actors_test::ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({"images", "sounds", "data"});
        PlayerSprite::makeAnimation();
        ItemSprite::makeAnimation();
        GoalSprite::makeAnimation();
        delegate = std::make_unique<actors_test::RecordingPlayerDelegate>([this] { return now(); });
    }

    GameWorldNode* load(const std::string& map, int stage = 1) {
        world = GameWorldNode::createWithMapFile(stage, map);
        if (!world) {
            ADD_FAILURE() << "cannot build " << map;
            return nullptr;
        }
        player = world->getPlayerSprite();
        player->setDelegate(delegate.get());
        // As the game layer sets the player up: standing, facing nowhere.
        player->stay(true);
        layer->addChild(world);
        return world;
    }

    // Where the player must stand for his feet (leg rectangle) to be centred on `point`.
    eng::Vec2 positionWithFeetAt(eng::Vec2 point) const {
        const eng::Rect leg = player->getCollisionLegRect();
        return player->getPosition() + (point - eng::Vec2{leg.getMidX(), leg.getMidY()});
    }
    // Sets the player down there without turning him (his facing decides door contacts).
    void putPlayer(eng::Vec2 position) {
        player->eng::Node::setPosition(position);
        player->getEntity()->setPosition(position);
        world->getMaskSprite()->setPosition(position);
    }
    // Feet just below the goal's touch rectangle, centred on it.
    void putPlayerBelow(GoalSprite* goal, float gap) {
        const eng::Rect door = goal->getCollisionRect();
        const eng::Rect body = player->getCollisionRect();
        const eng::Vec2 offset = player->getPosition() - body.origin;
        putPlayer(eng::Vec2{door.getMidX() - body.size.width / 2,
                            door.getMinY() - gap - body.size.height} +
                  offset);
    }

    // One frame as the game layer plays it: the joystick step (only while standing or
    // walking), the world's frame step, then the engine's frame.
    void step(eng::Vec2 velocity) {
        const auto status = player->getStatus();
        if (status == PlayerSprite::StatusStay || status == PlayerSprite::StatusWalk) {
            if (!world->processPlayerMove(velocity))
                player->stay(false);
            else
                player->getEntity()->setVeloc(velocity, true);
        }
        world->updateCall(static_cast<float>(kFrame));
        advanceFrames(1);
    }
    void steps(eng::Vec2 velocity, int frames) {
        for (int i = 0; i < frames; ++i) step(velocity);
    }
    // Steps until the player's status is no longer standing or walking; false if it never
    // changes within `maxFrames`.
    bool stepUntilBusy(eng::Vec2 velocity, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            const auto status = player->getStatus();
            if (status != PlayerSprite::StatusStay && status != PlayerSprite::StatusWalk)
                return true;
            step(velocity);
        }
        return false;
    }

    // Counts of effects started with that file name.
    int played(const std::string& file) const {
        int count = 0;
        for (const Played& p : effectsPlayed()) count += p.file == file ? 1 : 0;
        return count;
    }
    double firstPlayed(const std::string& file) const {
        for (const Played& p : effectsPlayed())
            if (p.file == file)
                return p.time;
        return -1;
    }

    std::unique_ptr<actors_test::RecordingPlayerDelegate> delegate;
    GameWorldNode* world = nullptr;
    PlayerSprite* player = nullptr;
};

}  // namespace world_play_test

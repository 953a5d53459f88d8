#pragma once

// A game layer stand-in for the player: records each report with the time it came, and gives
// the answers a test sets.

#include <functional>
#include <string>
#include <vector>

#include "game/play/PlayerDelegate.h"

namespace actors_test {

class RecordingPlayerDelegate : public PlayerDelegate {
  public:
    struct Call {
        std::string what;
        double time;
        const void* subject = nullptr;  // the prop or list the report was about
    };

    explicit RecordingPlayerDelegate(std::function<double()> clock) : clock_(std::move(clock)) {}

    void playerDidUseItemPower() override { record("useItemPower"); }
    void playerDidChangeTilePosition(const eng::Vec2& tile) override {
        record("changeTile");
        lastTile = tile;
    }
    void playerDidCollectItemPower() override { record("collectItemPower"); }
    void playerDidCollectItemKey() override { record("collectItemKey"); }
    void playerDidOpenFinishDoor() override { record("openFinishDoor"); }
    void playerDidOpenTrapDoor(GoalSprite* goal) override { record("openTrapDoor", goal); }
    void playerShouldScareGhost(PlantSprite* plant) override { record("scareGhost", plant); }
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override {
        record("scareEnemy");
        scaredGroupSize = enemies.size();
        return scareLength;
    }
    void playerWillBeginHitEnemyAttack() override { record("willBeginHit"); }
    void playerDidDieByAttack() override { record("dieByAttack"); }
    float playerDidOpenLockDoor(float delay) override {
        record("openLockDoor");
        askedLockDoorDelay = delay;
        return lockDoorAnswer;
    }
    float playerDidOpenLocker(LockerSprite* locker) override {
        record("openLocker", locker);
        return lockerAnswer;
    }
    void playerDidFallIntoMouth(MouthSprite* mouth) override { record("fallIntoMouth", mouth); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }
    // Time of the first report of that name; -1 when it never came.
    double timeOf(const std::string& what) const {
        for (const Call& c : calls)
            if (c.what == what)
                return c.time;
        return -1;
    }

    std::vector<Call> calls;
    eng::Vec2 lastTile;
    std::size_t scaredGroupSize = 0;
    float askedLockDoorDelay = -1;
    float scareLength = 0;
    float lockDoorAnswer = 0;
    float lockerAnswer = 0.5f;
    // Runs inside the trap-door report, to change the player's status from the game layer.
    std::function<void()> onTrapDoor;

  private:
    void record(const char* what, const void* subject = nullptr) {
        calls.push_back({what, clock_(), subject});
        if (calls.back().what == "openTrapDoor" && onTrapDoor)
            onTrapDoor();
    }

    std::function<double()> clock_;
};

}  // namespace actors_test

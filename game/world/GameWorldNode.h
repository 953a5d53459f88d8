#pragma once

// The stage world: built for one stage from its map, it holds every prop and actor in its
// layers, keeps typed non-owning lists of them for the game layer and the stage scripts,
// converts between map space (points, origin lower left, y up) and tile coordinates (column,
// row, row 0 at the top), orders drawing by depth and owns the path-finding worker.
//
// Its sources are split by concern: GameWorldNode.cpp (creation, conversions, hit tests,
// lifecycle), GameWorldLoading.cpp (walk grid, rooms, object groups, loading helpers),
// GameWorldPathWorker.cpp (the worker thread and its requests), GameWorldPlayPlacement.cpp
// (goals, items and room doors), GameWorldFurniturePlacement.cpp (lockers, scare props, beds
// and stretchers), GameWorldEnemyPlacement.cpp (enemy groups), GameWorldFrameStep.cpp,
// GameWorldFurnitureStep.cpp and GameWorldEnemyStep.cpp (the per-frame step and the enemy
// freeze), CollisionResolvers.cpp, GameWorldMovement.cpp and GameWorldPropContacts.cpp (moving
// bodies and the player's contacts), GameWorldThunder.cpp and GameWorldItems.cpp (light
// effects), GameWorldSensorChecks.cpp and GameWorldSensorRelease.cpp (the sensors and the
// enemies they release).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/KeptAction.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/TMXLayer.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/resources/TmxMap.h"
#include "engine/scene/Node.h"
#include "game/pathfinding/PathFinding.h"
#include "game/services/FlashSafety.h"

class Sensor;
class TerrainSprite;
namespace PropFactory {
enum class PropClass;
}

class GameLayer;
class GameWorldDelegate;
class BedSprite;
class BloodSprite;
class CollisableSprite;
class EnemySprite;
class FurnitureSprite;
class GoalSprite;
class HandsSprite;
class ItemSprite;
class LockerSprite;
class MaskSprite;
class MirrorSprite;
class MouthSprite;
class PlantSprite;
class PlayerSprite;
class RoomDoorSprite;
class StretcherSprite;

class GameWorldNode : public eng::Node {
  public:
    using Grid = std::vector<std::vector<int>>;
    // Children of the world, each added with a tag equal to its depth.
    enum ChildDepth {
        kDepthTileMap = 0,
        kDepthDecorLayer = 2,
        kDepthActorLayer = 4,
        kDepthMask = 9,
        kDepthThunderLayer = 10,
        kDepthRoomShade = 11,
    };
    // Cells of the largest map a stage may have, far beyond any real one: a bigger map is
    // refused rather than built cell by cell.
    static constexpr int kMaxStageCells = 256 * 256;
    // The map of a stage: "stage_%02d.tmx".
    static std::string mapFileForStage(int stage);

    // Null when the map cannot be loaded, has no "floor" layer, is larger than any stage or
    // holds a number that is not finite or far out of range (logged, naming it).
    static GameWorldNode* create(int stage);
    // The same for any map file; the stage number still selects the stage rules.
    static GameWorldNode* createWithMapFile(int stage, const std::string& mapFile);
    GameWorldNode();
    ~GameWorldNode() override;

    virtual bool init(int stage);
    bool initWithMapFile(int stage, const std::string& mapFile);

    // --- getters ------------------------------------------------------------------------
    int getStage() const { return stage_; }
    eng::TMXTiledMap* getTileMap() const { return tileMap_; }
    eng::TMXLayer* getFloorLayer() const { return floorLayer_; }
    eng::Node* getThunderLayer() const { return thunderLayer_; }
    eng::Node* getActorLayer() const { return actorLayer_; }
    eng::Node* getDecorLayer() const { return decorLayer_; }
    const std::vector<eng::Node*>& getRoomShades() const { return roomShades_; }
    PlayerSprite* getPlayerSprite() const { return playerSprite_; }
    const std::vector<CollisableSprite*>& getCollisionObject() const { return collisionObject_; }
    const std::vector<GoalSprite*>& getGoalObjects() const { return goalObjects_; }
    const std::vector<ItemSprite*>& getItemObjects() const { return itemObjects_; }
    const std::vector<StretcherSprite*>& getStretcherObjects() const { return stretcherObjects_; }
    const std::vector<BedSprite*>& getBedObjects() const { return bedObjects_; }
    const std::vector<EnemySprite*>& getFlyingObjects() const { return flyingObjects_; }
    const std::vector<EnemySprite*>& getSpecialObjects() const { return specialObjects_; }
    const std::vector<EnemySprite*>& getHideEnemyObjects() const { return hideEnemyObjects_; }
    const std::vector<EnemySprite*>& getAppearedEnemyObjects() const {
        return appearedEnemyObjects_;
    }
    void setAppearedEnemyObjects(std::vector<EnemySprite*> list) {
        appearedEnemyObjects_ = std::move(list);
    }
    const std::vector<PlantSprite*>& getGhostPlantObjects() const { return ghostPlantObjects_; }
    const std::vector<LockerSprite*>& getLockerObjects() const { return lockerObjects_; }
    const std::vector<MirrorSprite*>& getMirrorObjects() const { return mirrorObjects_; }
    const std::vector<MouthSprite*>& getMouthObjects() const { return mouthObjects_; }
    const std::vector<HandsSprite*>& getHandsObjects() const { return handsObjects_; }
    const std::vector<BloodSprite*>& getBloodObjects() const { return bloodObjects_; }
    const std::vector<RoomDoorSprite*>& getRoomDoorObjects() const { return roomDoorObjects_; }
    const std::vector<Sensor*>& getSensors() const { return sensors_; }
    const std::vector<eng::RefPtr<Sensor>>& getCutInSensors() const { return cutInSensors_; }
    const std::vector<eng::RefPtr<Sensor>>& getThunderSensors() const { return thunderSensors_; }
    int getKeyRequire() const { return keyRequire_; }
    MaskSprite* getMaskSprite() const { return maskSprite_; }
    pathfinding::PathFinding* getPathFinder() const { return pathFinder_.get(); }
    GameWorldDelegate* getDelegate() const { return delegate_; }
    void setDelegate(GameWorldDelegate* delegate) { delegate_ = delegate; }
    bool getFreezeEnemy() const { return freezeEnemy_; }
    void setFreezeEnemy(bool freeze) { freezeEnemy_ = freeze; }
    const Grid& getWalkGrid() const { return walkGrid_; }
    bool getThunderEnabled() const { return thunderEnabled_; }
    float getThunderDuration() const { return thunderDuration_; }
    float getThunderDelay() const { return thunderDelay_; }
    // Where the map's "player" group puts the player (the origin when it has no "start").
    eng::Vec2 getPlayerStartPosition() const { return playerStart_; }

    // --- map space ----------------------------------------------------------------------
    // Centre of a tile.
    eng::Vec2 positionForCoordinate(eng::Vec2 tile) const;
    // The tile under a point, each axis cut toward zero (so a point less than one tile
    // outside the top or left edge still gives row or column 0).
    eng::Vec2 tileCoordinateForPosition(eng::Vec2 position) const;
    static eng::Vec2 tileCoordinateForPosition(eng::Vec2 position, eng::Size tileSize,
                                               eng::Size mapSize);
    // Drawing depth for an object whose base is at the point: lower objects come in front.
    int getZOrderForPosition(eng::Vec2 position) const;
    static int zOrderForPosition(eng::Vec2 position, float contentHeight);
    // The walk grid cell under the point is blocked; negative tiles read as 0, tiles past
    // the grid count as blocked.
    bool hitTilesAtPos(eng::Vec2 position) const;
    static bool hitTilesAtPos(const Grid& grid, eng::Vec2 tile);
    // The point lies inside (edges included) a collision prop's rectangle.
    bool hitColiObjAtPos(eng::Vec2 position) const;

    // --- loading helpers ----------------------------------------------------------------
    // Centre of the object's rectangle ("x" + "width"/2, "y" + "height"/2).
    static eng::Vec2 getPositionFromProperty(const eng::ValueMap& object);
    // The same for the object itself, read from its rectangle.
    static eng::Vec2 getPositionFromObject(const eng::TmxObject& object);
    // Positions of the objects "1", "2", ... up to the first missing number.
    static std::vector<eng::Vec2> parsePathFromGroup(const eng::TmxObjectGroup& group);
    // Sensor kind selected by the "custom" text (0 for any other text).
    static int sensorTypeForCustom(const std::string& custom);
    // The trigger area of a map object: centre of its rectangle, radius half its larger side,
    // the rectangle as bound, the kind from "custom". Null for a missing object.
    static Sensor* createSensorFromProperty(const eng::TmxObject* object);
    // Anchor of a map prop by its picture's height: below 16, up to 32, taller.
    static eng::Vec2 anchorForPropHeight(float height);
    // Stages on which a fixed piece of furniture takes its depth from its far corner.
    static bool usesFarCornerDepth(const std::string& name, int stage);
    // Anchor of an enemy of that kind: (0.5, 0.2) but for a few taller or wider kinds.
    static eng::Vec2 anchorForEnemy(int type);

    // --- path worker --------------------------------------------------------------------
    // Enemy kinds two tiles wide, routed with the double-size search.
    static bool usesDoubleSizePath(int enemyType) { return enemyType == 6 || enemyType == 14; }
    // Queues a chase-path request unless the enemy is already waiting, or its path is served
    // and not yet taken; false then.
    // `from` is the enemy's position. The worker searches from the `from` of the latest call,
    // so a caller refreshes a waiting request by queuing the enemy again each frame.
    bool queuePathRequest(EnemySprite* enemy, eng::Vec2 from, bool doubleSize);
    bool isPathRequested(EnemySprite* enemy);
    // Forgets the enemy's request and any finished path for it; call before the enemy
    // leaves the world.
    void removePathRequest(EnemySprite* enemy);
    // Written every frame by the main thread, read by the worker.
    void setPlayerFootPosition(eng::Vec2 position);
    eng::Vec2 getPlayerFootPosition() const;
    struct FinishedPath {
        EnemySprite* enemy = nullptr;
        std::vector<eng::Vec2> waypoints;
    };
    // Paths the worker has finished since the last call, in request order (main thread).
    std::vector<FinishedPath> takeFinishedPaths();
    // Waypoints from one map-space point to another for an enemy one tile wide: tile
    // centres after the start tile, each scattered by -10..10 on both axes. They search the
    // worker's snapshot of the grid, so only the side serving requests may call them.
    std::vector<eng::Vec2> findMoveablePath(eng::Vec2 from, eng::Vec2 to);
    std::vector<eng::Vec2> findMoveablePath_DoubleSize(eng::Vec2 from, eng::Vec2 to);
    // The worker's body: sleeps until a request or the stop comes, serves one request and
    // waits a tenth of a second before the next; returns once stopped.
    void* findPathThreadRun();
    // Who serves the requests of worlds built from now on: the worker thread in real time
    // (the default, and a window's), or the world's own clock, one request at each 0.1 s of
    // world time on the main thread, so that a replay gets every path at the same frame.
    enum class PathTiming { WorkerThread, GameClock };
    static void setPathTiming(PathTiming timing);
    static PathTiming getPathTiming();
    bool isPathThreadRunning() const { return pathThread_ != nullptr; }

    // --- play: frame step, movement, light effects ---------------------------------------
    // Tag of the periodic thunder on the world; tag and depth of the locked-door notice on
    // the play scene.
    static constexpr int kThunderActionTag = 109;
    static constexpr int kDoorMessageTag = 307;
    // The thunder times a map may ask for; others are clamped into these, with a log line.
    static constexpr float kThunderMinDelay = 0.5f;
    static constexpr float kThunderMaxDelay = 3600.0f;
    static constexpr float kThunderMaxDuration = 60.0f;
    // Play begins: starts the periodic thunder. The layer is not used.
    void startWorld(GameLayer* layer);
    // One frame of world logic; nothing while the player is dead.
    void updateCall(float dt);
    // Freezes the enemies and stops their path following and pursuit; resumeAllEnemy gives
    // them back their own behaviour and unfreezes them after 0.5 s (tag kResumeEnemyTag), unless
    // a pause comes first.
    static constexpr int kResumeEnemyTag = 110;
    void pauseAllEnemy();
    void resumeAllEnemy();
    // Moves the player by one step of the joystick and runs every contact of the new place.
    // False for a zero step (the player stops), true otherwise, also when blocked.
    bool processPlayerMove(const eng::Vec2& velocity);
    // The part of a step a body occupying `rect` may take without entering a blocked cell,
    // keeping the component along a wall it slides on.
    eng::Vec2 processObjectMoveWithTiles(eng::Vec2 velocity, const eng::Rect& rect) const;
    // The part of a step that does not run into a collision prop.
    eng::Vec2 processObjectMoveWithColiObjects(eng::Vec2 velocity, const eng::Rect& rect) const;
    // A scripted push of the player by `offset` over `duration` seconds (0 means 0.1),
    // advanced by updatePlayerMove_Special each frame.
    void movePlayer_Special(eng::Vec2 offset, float duration);
    void updatePlayerMove_Special(float dt);
    bool getSpecialMoveActive() const { return specialMoveActive_; }
    // Restarts the periodic thunder when the map enables it.
    void startThunder();
    // One flash: fades in over 0.15 s and starts fading out `duration` seconds after it began.
    void processThunder(float duration);
    // Flashes asked for in the last second (at most three are shown).
    const flash_safety::FlashBudget& getThunderFlashes() const { return thunderFlashes_; }
    // A power item is held and no item light is running.
    bool canUseItem() const;
    // Widens the light for 8 s, takes one item if there is one, reports it. Always true.
    bool useItem();
    // "SE_MoveBed.mp3", at most once every 1.5 s.
    void playFurnitureBumpSound();
    // Chasing enemies should ask for new paths; cleared at the end of each frame.
    bool getRefreshChasePaths() const { return refreshChasePaths_; }
    eng::Vec2 getLastPlayerTile() const { return lastPlayerTile_; }

    // --- sensors ----------------------------------------------------------------------------
    // The position checks, run after every step of the player in this order (runSensorChecks).
    // Each fires the sensors the player has reached (or that have fired before: sensors never
    // reset), releases or reveals what they guard, and opens, shakes or starts the props.
    void checkStretcherWithSensor();
    void checkBedWithSensor();
    void checkEnemyWithSensor_BedManual();
    void checkEnemyWithSensor_Visible();
    void checkEnemyWithSensor_Normal();
    void checkEnemyWithSensor_LockerManual();
    void checkEnemyWithSensor_LockerShake();
    // The event checks: how long the scene they start lasts, 0 when no sensor fires. The
    // door arguments are not consulted; only the sensors decide.
    float checkEnemyWithSensor_AfterGetKey();
    float checkEnemyWithSensor_AfterHitLockedDoor_HaveKey();
    float checkEnemyWithSensor_AfterHitFakeDoor(GoalSprite* goal);
    float checkEnemyWithSensor_AfterOpenDoorRoom(RoomDoorSprite* door);
    // The three ways a sensor fires, for the player standing at `position` with his feet'
    // centre at `foot` and his bounding box `box`: area (circle and the rectangle holds the
    // feet), touch (circle and the rectangle meets the box), range (circle alone). A sensor
    // that has fired before fires again by every rule.
    static bool firesByArea(const Sensor& sensor, eng::Vec2 position, eng::Vec2 foot);
    static bool firesByTouch(const Sensor& sensor, eng::Vec2 position, const eng::Rect& box);
    static bool firesByRange(const Sensor& sensor, eng::Vec2 position);
    // How a lock_2 sensor opens its locker on a stage.
    enum class LockerOpening { Open, FastOpen, StayShut };
    static LockerOpening lockerOpeningFor(int stage, int enemyType, bool followsPlayer,
                                          bool holdsKey);
    // Seconds a locker release waits after the locker's own opening time.
    static float lockerReleaseDelay(int stage);
    // Seconds after the bed sensor fires before stage 4's type-3 enemies show lying still.
    static constexpr float kBedRevealDelay = 1.25f;
    // The trap-door push starts this long after its check.
    static constexpr float kFakeDoorPushDelay = 2.5f;

    void onExit() override;

  private:
    void showThunder(float duration);
    // Reduced flashing: a slow fade to under a third of the flash.
    void showSoftThunder(float duration);
    struct PathRequest {
        EnemySprite* enemy = nullptr;
        eng::Vec2 from;
        bool doubleSize = false;
        // Tells a request still waiting from one removed (and perhaps queued again) while
        // its search ran outside the lock.
        std::uint64_t serial = 0;
    };

    bool loadMap(const std::string& mapFile);
    void buildWalkGrid();
    void initThunder();
    void createLayers();
    void placeTerrain();
    void placeRooms();
    void placeObjectGroups();
    void readPlayerStart(const eng::TmxObjectGroup& group);
    bool placePlayerAndMask();
    void placeTerrainProp(const std::string& name, const eng::TmxPropertyTable* properties,
                          int column, int row);
    // `propClass` is the class the prop was built as (which spares asking the prop).
    void sortProp(TerrainSprite* prop, PropFactory::PropClass propClass, const std::string& name,
                  const eng::TmxPropertyTable* properties);
    // The lockers of a "main_locker_1" frame cell, for its "left" and "right" sides.
    void placeLockers(const eng::TmxPropertyTable* properties, int column, int row);
    // Lockers, plants, mirrors, mouths, hands and blood; false for any other prop.
    bool sortScareProp(TerrainSprite* prop, PropFactory::PropClass propClass,
                       const eng::TmxPropertyTable* properties);
    void placeCellProp(TerrainSprite* prop, int column, int row);
    // Path, speeds, loop, rest and sensor of a bed or stretcher group; false without a path.
    bool setupFurniture(FurnitureSprite* piece, const eng::TmxObjectGroup& group);
    void placeRoomDoor(eng::TMXLayer& layer, int column, int row, bool closed, eng::Node* shade);
    void placeStretcherGroup(const eng::TmxObjectGroup& group);
    void placeBedGroup(const eng::TmxObjectGroup& group);
    void placeEnemyGroup(const eng::TmxObjectGroup& group);
    void placeCutInSensor(const eng::TmxObjectGroup& group);
    void placeThunderSensor(const eng::TmxObjectGroup& group);
    void blockCellAt(eng::Vec2 position);
    // Goals and items found among the terrain props; false for any other prop.
    bool sortGoalOrItem(TerrainSprite* prop, PropFactory::PropClass propClass);
    void lockGoalsIfKeysRequired();
    // Steps of processPlayerMove.
    void stopPlayerMove();
    void reportPlayerTile(const eng::Rect& legBefore);
    void collectItems(const eng::Rect& leg);
    void touchGoals(const eng::Vec2& velocity, const eng::Rect& body);
    void touchGoal(GoalSprite* goal, const eng::Vec2& velocity);
    // The trap door opens onto nothing and the player steps into it.
    void walkIntoTrapDoor(GoalSprite* goal);
    void showLockedDoorMessage();
    void checkCutInAndThunderSensors();
    void updateFloorEffects(const eng::Rect& leg);
    void pushStretchers(const eng::Rect& leg, eng::Vec2 step);
    void scareGhostPlants();
    void updateMirrors();
    // Frame step: beds and stretchers under way, and the mouths.
    void moveFurniture(const eng::Rect& body, float dt);
    // One piece that reported a move; true when it moved. Walls stop it only when
    // `wallsBlock`; it bounces off them either way.
    bool stepFurniture(FurnitureSprite* piece, const eng::Rect& body, float dt, bool wallsBlock);
    void blockDynamicCellAt(eng::Vec2 position);
    void swallowPlayerInMouths(eng::Vec2 foot);
    void stopJoystickTouches();
    void openRoomDoors(const eng::Rect& body);
    // Step of processPlayerMove: a step into a room door or the exit that a wall beside it
    // stopped, while the feet are within a few points of the door's centre line, becomes a
    // slide towards that line. `resolved` is the step the walls allowed.
    eng::Vec2 assistIntoDoorway(eng::Vec2 velocity, const eng::Rect& leg, eng::Vec2 resolved) const;
    // Step of processPlayerMove: the seven position checks of the sensors, in their order.
    void runSensorChecks();
    // Step of processPlayerMove: hidden enemies already shown strike a head they reach.
    void strikeFromHiddenEnemies(const eng::Rect& head);
    // The released group comes out once the player's fright is over (Normal, LockerManual):
    // after `delay`, each joins the appeared list and fades in over `appearTime` (walking
    // down when `goDown`); the player is pushed to the group's "player_after" over
    // pushBase + the delegate's begin delay.
    void releaseWithScare(const std::vector<EnemySprite*>& released, float delay, float appearTime,
                          bool goDown, float pushBase);
    // The released group comes out one after another after the fright (the event checks);
    // the push starts after `pushDelay`. Returns how long the whole scene lasts.
    float releaseInARow(const std::vector<EnemySprite*>& released, float pushDelay);
    // The event checks: hidden enemies of that sensor kind that fire by range, taken out of
    // the hidden list and released in a row.
    float releaseHiddenByRange(int sensorType, float pushDelay);
    void startPursuit(EnemySprite* enemy);
    bool playerHoldsKey() const;
    // The tile's properties in the map's tilesets, or null.
    const eng::TmxPropertyTable* tileProperties(std::uint32_t gid) const;
    // Readies the serving side; the worker thread itself starts with the first request.
    void startPathThread();
    // Searches the oldest request and hands its path over; false when none waits. Takes
    // pathMutex_ only to copy the request (and a changed grid) and to hand the path over.
    bool serveFrontPathRequest();
    // Gives the worker the grid its next search uses (main thread).
    void publishPathGrid(const Grid& grid);
    void stopPathWorker();
    std::vector<eng::Vec2> scatterPath(const std::vector<eng::Vec2>& tiles);
    // The enemy steps of updateCall.
    void applyFinishedPaths();
    void updateEnemies(float dt);
    void updateStageOneChase();
    // Every enemy of every list, hidden ones included.
    void forEachEnemy(const std::function<void(EnemySprite&)>& fn);

    int stage_ = 0;
    // For log lines about what the map got wrong.
    std::string mapFile_;
    eng::TMXTiledMap* tileMap_ = nullptr;
    eng::TMXLayer* floorLayer_ = nullptr;
    eng::Node* thunderLayer_ = nullptr;
    flash_safety::FlashBudget thunderFlashes_;
    // A thunder's actions, run again at each one (the fade-out kept for its duration).
    eng::KeptAction<eng::FadeIn> thunderFadeIn_;
    eng::KeptAction<eng::Sequence> thunderFadeOut_;
    eng::KeptAction<eng::Sequence> thunderSound_;
    eng::Node* actorLayer_ = nullptr;
    eng::Node* decorLayer_ = nullptr;
    std::vector<eng::Node*> roomShades_;
    PlayerSprite* playerSprite_ = nullptr;
    std::vector<CollisableSprite*> collisionObject_;
    std::vector<GoalSprite*> goalObjects_;
    std::vector<ItemSprite*> itemObjects_;
    std::vector<StretcherSprite*> stretcherObjects_;
    std::vector<BedSprite*> bedObjects_;
    std::vector<EnemySprite*> flyingObjects_;
    std::vector<EnemySprite*> specialObjects_;
    std::vector<EnemySprite*> hideEnemyObjects_;
    std::vector<EnemySprite*> appearedEnemyObjects_;
    std::vector<PlantSprite*> ghostPlantObjects_;
    std::vector<LockerSprite*> lockerObjects_;
    std::vector<MirrorSprite*> mirrorObjects_;
    std::vector<MouthSprite*> mouthObjects_;
    std::vector<HandsSprite*> handsObjects_;
    std::vector<BloodSprite*> bloodObjects_;
    std::vector<RoomDoorSprite*> roomDoorObjects_;
    std::vector<Sensor*> sensors_;
    // Owners of the enemy groups' sensors and sub-sensors, which sensors_ only lists.
    std::vector<eng::RefPtr<Sensor>> heldSensors_;
    std::vector<eng::RefPtr<Sensor>> cutInSensors_;
    std::vector<eng::RefPtr<Sensor>> thunderSensors_;
    int keyRequire_ = 0;
    MaskSprite* maskSprite_ = nullptr;
    Grid walkGrid_;
    // walkGrid_ with the cells of the furniture that moved this frame; refreshed only on
    // frames in which a piece moves.
    Grid dynamicGrid_;
    bool dynamicGridFresh_ = false;
    eng::Vec2 playerStart_;
    GameWorldDelegate* delegate_ = nullptr;

    // Main thread only: the grid of the moment, as tests and tools inspect it.
    eng::RefPtr<pathfinding::PathFinding> pathFinder_;
    // Guards pathRequests_, finishedPaths_, the published grid and the stop flag.
    std::mutex pathMutex_;
    // Wakes the worker for a request or the stop.
    std::condition_variable pathWake_;
    std::vector<PathRequest> pathRequests_;
    std::uint64_t nextPathRequestSerial_ = 0;
    std::vector<FinishedPath> finishedPaths_;
    Grid publishedPathGrid_;
    std::uint64_t publishedPathGridVersion_ = 0;
    // The serving side only (the worker, or the main thread on the game clock): its own
    // finder and copy of the grid, searched without holding pathMutex_.
    eng::RefPtr<pathfinding::PathFinding> searchFinder_;
    Grid searchGrid_;
    std::uint64_t searchGridVersion_ = 0;
    // Main thread only: the finished paths of this frame, swapped out of finishedPaths_.
    std::vector<FinishedPath> applyingPaths_;
    std::unique_ptr<std::thread> pathThread_;
    // The worker starts with the first request: most of a stage's life (and every world a
    // test or tool builds only to inspect) has no chaser, and a thread's start and join cost
    // more than the rest of the world's build.
    bool pathThreadOnFirstRequest_ = false;
    // Both floats in one word so the worker never reads half of an update.
    std::atomic<std::uint64_t> playerFootPosition_{0};
    std::atomic<bool> stopPathThread_{false};
    // The worker's own source (the shared one is main-thread only), seeded from it.
    eng::Random pathRandom_;

    float thunderDuration_ = 0.7f;
    float thunderDelay_ = 15.0f;
    bool thunderEnabled_ = false;
    bool refreshChasePaths_ = false;
    eng::Vec2 lastPlayerTile_;
    bool specialMoveActive_ = false;
    eng::Vec2 specialMoveVelocity_;
    bool freezeEnemy_ = false;
    // Handle of the furniture bump sound while it may not play again; -1 when it may.
    long long bumpSound_ = -1;
};

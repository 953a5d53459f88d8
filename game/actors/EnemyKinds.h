#pragma once

// What tells one kind of enemy from another: its frames and their pacing, its feet and attack
// rectangles, and how far above the struck player it stands while it attacks. One table row
// per kind, 0 to 23; kind 12 has rectangles but was never drawn, so it has no frames.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace enemy_kinds {

constexpr int kKindCount = 24;

struct Kind {
    // Frame numbers in playing order; empty for a kind without frames.
    std::vector<int> goUp;
    std::vector<int> goDown;
    float walkDelay = 0.1f;
    std::vector<int> attack;
    float attackDelay = 0.1f;
    // In the sprite's own coordinates. wholePicture: both are the picture's own size.
    eng::Rect legRect;
    eng::Rect attackRect;
    bool wholePicture = false;
    // The attacker stands at the player's x and this many attack-rectangle heights above the
    // player's y; attackMoves false keeps it where it is.
    float attackPlacement = 0.4f;
    bool attackMoves = true;
};

// Null outside 0..23.
const Kind* kind(int type);
bool hasFrames(int type);

// "enemy_mob" for kind 0, "enemy_%d" otherwise: the first part of every animation name.
std::string animationPrefix(int type);
// "main_enemy_mob_%d.png" for kind 0, "main_enemy_%d_%%d.png" with the kind otherwise.
std::string frameFormat(int type);
// The frame frameFormat(type) names for `number`.
std::string frameName(int type, int number);

// What an enemy of a kind plays and shows, put together once per kind: each enemy built used
// to make its own copies.
struct Names {
    std::string animationPrefix;  // as animationPrefix(type)
    std::string goUp;             // "<prefix>_go_up"
    std::string goDown;           // "<prefix>_go_down"
    std::string attack;           // "<prefix>_attack"
    std::string goIn;             // "<prefix>_go_in"
    std::string goOut;            // "<prefix>_go_out"
    std::string stillFrame;       // the first frame of goDown; empty for a kind without frames
};
// All empty outside 0..23.
const Names& names(int type);

// Registers "<prefix>_go_up", "_go_down", "_attack" of every kind with frames, and the
// pop-up animations "enemy_mob_go_in", "enemy_15_go_in" and "enemy_15_go_out"; each only when
// the cache does not hold the name yet.
void registerAnimations();

}  // namespace enemy_kinds

/*
 * Holds the fixed table of enemy kinds and derives from it the names, still pictures and cached
 * animations that enemies use. kind() builds the table on its first call, and hasFrames(), names()
 * and registerAnimations() read it through kind(). The names made by names() must match those
 * registerAnimations() stores in the cache: both spell out the suffixes for themselves, and a
 * difference would show only as a failed lookup. A kind whose goDown is empty counts as having no
 * frames and gets no animations.
 */
#include "game/actors/EnemyKinds.h"

#include <array>

#include "engine/resources/AnimationCache.h"
#include "game/services/AnimateCreator.h"

namespace enemy_kinds {

namespace {

// Both ends are included, so run(9, 12) gives 9, 10, 11, 12; the list is empty when first is above
// last.
std::vector<int> run(int first, int last) {
    std::vector<int> frames;
    for (int i = first; i <= last; ++i) frames.push_back(i);
    return frames;
}

// Fills every field except wholePicture and attackMoves, which keep their defaults unless
// buildTable() changes them on the finished row.
Kind walker(std::vector<int> up, std::vector<int> down, float walkDelay, std::vector<int> attack,
            float attackDelay, eng::Rect leg, eng::Rect reach, float placement = 0.4f) {
    Kind k;
    k.goUp = std::move(up);
    k.goDown = std::move(down);
    k.walkDelay = walkDelay;
    k.attack = std::move(attack);
    k.attackDelay = attackDelay;
    k.legRect = leg;
    k.attackRect = reach;
    k.attackPlacement = placement;
    return k;
}

std::array<Kind, kKindCount> buildTable() {
    using R = eng::Rect;
    const auto four = run(1, 4);
    const auto fourDown = run(5, 8);
    std::array<Kind, kKindCount> t;
    // A repeated number holds its picture longer: the closing 8, 8, 9, 9 shows each of the two for
    // 0.2 seconds.
    t[0] = walker(run(1, 2), run(3, 4), 0.5f, {5, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 8, 8, 9, 9}, 0.1f,
                  R(19, 2, 20, 14), R(23, 3, 12, 28));
    t[1] = walker(four, fourDown, 0.1f, run(9, 15), 0.1f, R(12, 3, 24, 10), R(23, 8, 12, 30));
    t[2] = walker(four, fourDown, 0.1f, {9, 9, 10, 10}, 0.1f, R(17, 2, 11, 7), R(19, 4, 7, 12));
    t[3] = walker(run(1, 6), run(7, 12), 0.2f, run(13, 20), 0.1f, R(16, 1, 22, 31),
                  R(17, 4, 20, 40), 0.08f);
    t[4] = walker(four, fourDown, 0.1f, run(9, 15), 0.1f, R(17, 2, 20, 16), R(19, 4, 16, 32));
    t[5] = walker(four, fourDown, 0.1f, run(9, 12), 0.15f, R(24, 16, 17, 12), R(28, 16, 9, 30));
    t[6] = walker(four, fourDown, 0.1f, run(9, 10), 0.25f, R(4, 2, 50, 50), R(5, 10, 50, 50));
    t[7] = walker(four, fourDown, 0.25f, run(9, 13), 0.1f, R(9, 2, 17, 7), R(9, 10, 17, 17));
    t[8] =
        walker(four, fourDown, 0.25f, {9, 9, 10}, 0.25f, R(6, 1, 19, 10), R(6, 1, 19, 40), 0.18f);
    // The rectangles stay empty because wholePicture makes the enemy take its picture's size
    // instead. The attack opens on 12, the last frame of the walk down.
    t[9] = walker(run(1, 6), run(7, 12), 0.1f, run(12, 21), 0.15f, R(), R());
    t[9].wholePicture = true;
    t[10] =
        walker(run(1, 6), run(7, 12), 0.1f, run(13, 21), 0.1f, R(4, 9, 26, 14), R(4, 18, 27, 30));
    t[11] = walker({1}, {2}, 0.1f, {2, 3}, 0.25f, R(0, 0, 50, 50), R(5, 5, 40, 40));
    // The empty goDown is what makes hasFrames() false for this kind; its rectangles can still be
    // read through kind().
    t[12] = walker({}, {}, 0.1f, {}, 0.1f, R(0, 0, 114, 88), R(0, 0, 114, 88));
    t[13] = walker({1}, {1}, 0.1f, {1, 2}, 0.25f, R(0, 0, 96, 96), R(10, 30, 65, 60));
    t[13].attackMoves = false;
    t[14] =
        walker(four, fourDown, 0.1f, run(9, 10), 0.25f, R(1, 2, 62, 36), R(0, 0, 64, 64), 0.08f);
    t[15] = walker({3}, {3}, 0.1f, {3, 4}, 0.25f, R(10, 2, 44, 14), R(15, 15, 34, 34));
    t[15].attackMoves = false;
    t[16] = walker({1}, {2}, 0.1f, {2, 3}, 0.4f, R(23, 5, 19, 9), R(17, 24, 31, 34), 0.08f);
    t[17] = walker({1}, {2}, 0.1f, {2, 3}, 0.4f, R(23, 8, 19, 9), R(15, 10, 34, 40), 0.15f);
    t[18] =
        walker(four, fourDown, 0.2f, run(9, 12), 0.2f, R(15, 1, 15, 12), R(15, 21, 15, 34), 0.08f);
    t[19] =
        walker(four, fourDown, 0.2f, run(9, 11), 0.15f, R(16, 1, 22, 31), R(17, 4, 20, 40), 0.1f);
    t[20] = walker(four, fourDown, 0.1f, run(9, 11), 0.15f, R(20, 1, 25, 14), R(22, 29, 21, 26));
    t[21] =
        walker(four, fourDown, 0.2f, run(9, 11), 0.15f, R(25, 2, 15, 15), R(24, 17, 17, 38), 0.15f);
    t[22] = walker({1}, {2}, 0.2f, run(3, 6), 0.2f, R(18, 8, 25, 12), R(18, 10, 25, 25), 0.12f);
    t[23] = walker({1}, {2}, 0.1f, run(3, 6), 0.2f, R(12, 3, 24, 10), R(23, 8, 12, 30), 0.15f);
    return t;
}

void registerFrames(const std::string& name, const std::string& format,
                    const std::vector<int>& numbers, float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    // Checked before the frame names are put together, so a repeated registration costs one
    // lookup.
    if (cache.getAnimation(name))
        return;
    std::vector<std::string> frames;
    frames.reserve(numbers.size());
    for (int n : numbers) frames.push_back(AnimateCreator::formatFrameName(format.c_str(), n));
    cache.addAnimation(AnimateCreator::createAnimation(frames, delay), name);
}

}  // namespace

const Kind* kind(int type) {
    // Built once and kept until the program ends, so the pointers handed out stay valid and
    // callers may hold them.
    static const std::array<Kind, kKindCount> table = buildTable();
    if (type < 0 || type >= kKindCount)
        return nullptr;
    return &table[static_cast<std::size_t>(type)];
}

bool hasFrames(int type) {
    const Kind* k = kind(type);
    return k && !k->goDown.empty();
}

std::string animationPrefix(int type) {
    return type == 0 ? "enemy_mob" : "enemy_" + std::to_string(type);
}

std::string frameFormat(int type) {
    return type == 0 ? "main_enemy_mob_%d.png" : "main_enemy_" + std::to_string(type) + "_%d.png";
}

// Must spell names as frameFormat() does, since still pictures and animations draw on the same
// frames: kind 3 with number 7 gives main_enemy_3_7.png.
std::string frameName(int type, int number) {
    // Put together instead of formatted: an enemy's build asks for its still picture.
    std::string name = type == 0 ? "main_enemy_mob_" : "main_enemy_" + std::to_string(type) + "_";
    name += std::to_string(number);
    name += ".png";
    return name;
}

const Names& names(int type) {
    static const std::vector<Names> all = [] {
        std::vector<Names> made(kKindCount + 1);  // the last stays empty
        for (int type = 0; type < kKindCount; ++type) {
            Names& n = made[static_cast<std::size_t>(type)];
            n.animationPrefix = animationPrefix(type);
            n.goUp = n.animationPrefix + "_go_up";
            n.goDown = n.animationPrefix + "_go_down";
            n.attack = n.animationPrefix + "_attack";
            n.goIn = n.animationPrefix + "_go_in";
            n.goOut = n.animationPrefix + "_go_out";
            // front() needs a non-empty goDown, which is just what hasFrames() checks.
            if (hasFrames(type))
                n.stillFrame = frameName(type, kind(type)->goDown.front());
        }
        return made;
    }();
    // Types such as -1 and 24 get the spare last entry, so there is a valid reference to return
    // for every number.
    return type >= 0 && type < kKindCount ? all[static_cast<std::size_t>(type)] : all.back();
}

void registerAnimations() {
    for (int type = 0; type < kKindCount; ++type) {
        if (!hasFrames(type))
            continue;
        const Kind& k = *kind(type);
        const std::string prefix = animationPrefix(type);
        const std::string format = frameFormat(type);
        registerFrames(prefix + "_go_up", format, k.goUp, k.walkDelay);
        registerFrames(prefix + "_go_down", format, k.goDown, k.walkDelay);
        registerFrames(prefix + "_attack", format, k.attack, k.attackDelay);
    }
    // names() fills goIn and goOut for every kind, but only these three are registered here, so a
    // lookup of, say, enemy_3_go_in finds nothing from this table.
    registerFrames("enemy_mob_go_in", "main_enemy_mob_in_%d.png", run(1, 3), 0.1f);
    // Kind 15 rises through frames 1 and 2 to its standing frame 3, and sinks through 3, 2, 1.
    registerFrames("enemy_15_go_in", frameFormat(15), run(1, 2), 0.25f);
    registerFrames("enemy_15_go_out", frameFormat(15), {3, 2, 1}, 0.25f);
}

}  // namespace enemy_kinds

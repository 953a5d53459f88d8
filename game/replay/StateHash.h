#pragma once

// A fingerprint of the game's state for replays: two runs that hash alike at a frame went
// through the same world. It covers every node of the running scene (position, rotation,
// scale, visibility, opacity, depth, running actions), the world's lists, statuses, counters
// and flags, the player's, and the random source's whole state.

#include <cstdint>
#include <string>

namespace eng {
class Node;
class Random;
}  // namespace eng
class GameWorldNode;

namespace state_hash {

// FNV-1a, 64 bits.
class Hasher {
  public:
    void bytes(const void* data, std::size_t size);
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t digest() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

void hashNodeTree(const eng::Node& node, Hasher& hasher);
void hashWorld(const GameWorldNode& world, Hasher& hasher);
void hashRandom(const eng::Random& random, Hasher& hasher);

// The running scene and, when it holds a stage being played, its world; with the shared
// random source.
std::uint64_t hashRunningGame();

// "state-hash frame=N HASH" (HASH in 16 hex digits).
std::string formatLine(int frame, std::uint64_t hash);

}  // namespace state_hash

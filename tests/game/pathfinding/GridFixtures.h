#pragma once

// Grids for the route tests and benchmarks: random obstacles, corridors and mazes, all from a
// seeded generator so every run sees the same maps.

#include <random>
#include <vector>

namespace pathfinding::fixtures {

using Grid = std::vector<std::vector<int>>;

// Each cell blocked with probability `density`.
inline Grid randomGrid(int width, int height, double density, std::mt19937& rng) {
    std::bernoulli_distribution blocked(density);
    Grid grid(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width)));
    for (auto& row : grid)
        for (auto& cell : row) cell = blocked(rng) ? 1 : 0;
    return grid;
}

// Every other row is a wall with one random gap: long corridors joined end to end.
inline Grid corridorGrid(int width, int height, std::mt19937& rng) {
    Grid grid(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width)));
    std::uniform_int_distribution<int> gap(0, width - 1);
    for (int y = 1; y < height; y += 2) {
        auto& row = grid[static_cast<std::size_t>(y)];
        for (auto& cell : row) cell = 1;
        row[static_cast<std::size_t>(gap(rng))] = 0;
    }
    return grid;
}

// A perfect maze carved by a depth-first walk over the even cells, plus `extraOpenings` random
// wall cells removed so that several routes of equal length exist.
inline Grid mazeGrid(int width, int height, int extraOpenings, std::mt19937& rng) {
    Grid grid(static_cast<std::size_t>(height),
              std::vector<int>(static_cast<std::size_t>(width), 1));
    auto at = [&](int x, int y) -> int& {
        return grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    };
    std::vector<std::pair<int, int>> stack{{0, 0}};
    at(0, 0) = 0;
    const int dirs[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        std::vector<int> options;
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dirs[k][0], ny = y + dirs[k][1];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && at(nx, ny) == 1)
                options.push_back(k);
        }
        if (options.empty()) {
            stack.pop_back();
            continue;
        }
        const int k =
            options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)];
        at(x + dirs[k][0] / 2, y + dirs[k][1] / 2) = 0;
        at(x + dirs[k][0], y + dirs[k][1]) = 0;
        stack.push_back({x + dirs[k][0], y + dirs[k][1]});
    }
    std::uniform_int_distribution<int> rx(0, width - 1), ry(0, height - 1);
    for (int i = 0; i < extraOpenings; ++i) at(rx(rng), ry(rng)) = 0;
    return grid;
}

}  // namespace pathfinding::fixtures

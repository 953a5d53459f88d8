/*
 * Gathers quads in one vertex list per texture; flush then turns each list into indexed triangles,
 * sends them to the backend and empties the list. Groups go out in the map's key order, not in the
 * order of add, so overlapping quads of different textures have no dependable stacking.
 */
#include "engine/nodes/QuadBatch.h"

#include <algorithm>
#include <cstdint>

namespace eng {

void QuadBatch::add(const Texture* texture, const Vertex (&corners)[4]) {
    auto& vertices = quads_[texture];
    vertices.insert(vertices.end(), corners, corners + 4);
}

bool QuadBatch::empty() const {
    return std::all_of(quads_.begin(), quads_.end(),
                       [](const auto& entry) { return entry.second.empty(); });
}

void QuadBatch::flush(RenderContext& context, BlendMode blend) {
    constexpr std::size_t kQuadsPerCall = 16000;  // 64000 vertices fit 16-bit indices
    for (auto& [texture, vertices] : quads_) {
        const std::size_t quads = vertices.size() / 4;
        for (std::size_t first = 0; first < quads; first += kQuadsPerCall) {
            const std::size_t count = std::min(kQuadsPerCall, quads - first);
            indices_.clear();
            // Indices restart at 0 for each call because the vertex pointer moves along with it:
            // quad 1 of a call gives 4, 5, 6, 6, 5, 7, and a full call ends at 63999.
            for (std::size_t q = 0; q < count; ++q) {
                const auto base = static_cast<std::uint16_t>(q * 4);
                for (std::uint16_t i : {0, 1, 2, 2, 1, 3})
                    indices_.push_back(static_cast<std::uint16_t>(base + i));
            }
            context.getBackend().drawTriangles(texture, vertices.data() + first * 4,
                                               static_cast<int>(count * 4), indices_.data(),
                                               static_cast<int>(indices_.size()), blend);
        }
        // Emptied, not erased: a batch kept from frame to frame reuses its storage.
        vertices.clear();
    }
}

}  // namespace eng

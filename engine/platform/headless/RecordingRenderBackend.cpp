/*
 * Turns a stream of draw calls into data that tests can inspect. Each frame starts with an empty
 * draw list, while the run hash carries on from frame to frame, so the list shows the present
 * frame and the hash stands for the whole run.
 */
#include "engine/platform/headless/RecordingRenderBackend.h"

#include <cstdio>
#include <cstring>

#include "engine/resources/Texture.h"

namespace eng {

namespace {
// FNV-1a folding: xor a byte in, then multiply. The result depends on byte order, so the same
// draws in another order give another hash.
void mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}
}  // namespace

void RecordingRenderBackend::beginFrame(Color4B clearColor) {
    draws_.clear();
    clearColor_ = clearColor;
    ++framesBegun_;
    // Hashing the frame number makes a frame without draws count too, and tells apart runs that
    // split the same draws differently over frames.
    mix(runHash_, &framesBegun_, sizeof framesBegun_);
}

void RecordingRenderBackend::drawTriangles(const Texture* texture, const Vertex* vertices,
                                           int vertexCount, const std::uint16_t* indices,
                                           int indexCount, BlendMode blend) {
    RecordedDraw draw;
    draw.texture = texture;
    draw.textureId = texture ? texture->getId() : 0;
    draw.blend = blend;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < vertexCount)
            draw.vertices.push_back(vertices[indices[i]]);
    for (const Vertex& v : draw.vertices) {
        // Copied field by field into plain arrays, so that padding bytes inside Vertex cannot
        // reach the hash.
        const float numbers[4] = {v.position.x, v.position.y, v.texCoord.x, v.texCoord.y};
        mix(runHash_, numbers, sizeof numbers);
        const std::uint8_t colour[4] = {v.color.r, v.color.g, v.color.b, v.color.a};
        mix(runHash_, colour, sizeof colour);
    }
    const int blendCode = static_cast<int>(blend);
    const int textured = texture ? 1 : 0;
    mix(runHash_, &blendCode, sizeof blendCode);
    mix(runHash_, &textured, sizeof textured);
    draws_.push_back(std::move(draw));
}

std::string RecordingRenderBackend::describeFrame() const {
    std::string out;
    char line[160];
    for (const RecordedDraw& d : draws_) {
        // front() needs at least one vertex, and a draw can end up with none.
        if (d.vertices.empty())
            continue;
        const Vertex& v = d.vertices.front();
        std::snprintf(line, sizeof line, "tex %u blend %d verts %zu first (%.2f, %.2f) a %u\n",
                      d.textureId, static_cast<int>(d.blend), d.vertices.size(), v.position.x,
                      v.position.y, v.color.a);
        out += line;
    }
    return out;
}

}  // namespace eng

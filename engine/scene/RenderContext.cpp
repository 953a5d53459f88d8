#include "engine/scene/RenderContext.h"

#include <cstddef>

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices; a longer run of quads is sent in several calls.
constexpr std::size_t kQuadsPerCall = 16000;

bool gBatching = true;

// The waiting quads of the context drawing on this thread; the storage stays from frame to
// frame, so a frame allocates nothing for it once the busiest frame has been seen.
thread_local std::vector<Vertex> tPending;
thread_local bool tPendingInUse = false;

// 0 1 2 / 2 1 3 for each quad, built once.
const std::uint16_t* quadIndices() {
    static const std::vector<std::uint16_t> indices = [] {
        std::vector<std::uint16_t> list;
        list.reserve(kQuadsPerCall * 6);
        for (std::size_t q = 0; q < kQuadsPerCall; ++q) {
            const auto base = static_cast<std::uint16_t>(q * 4);
            for (std::uint16_t i : {0, 1, 2, 2, 1, 3})
                list.push_back(static_cast<std::uint16_t>(base + i));
        }
        return list;
    }();
    return indices.data();
}

}  // namespace

RenderContext::RenderContext(RenderBackend& backend, const Rect& visibleRect)
    : backend_(backend), visibleRect_(visibleRect) {
    if (gBatching && !tPendingInUse) {
        tPendingInUse = true;
        pending_ = &tPending;
        pending_->clear();
    }
}

RenderContext::~RenderContext() {
    if (!pending_)
        return;
    flush();
    tPendingInUse = false;
}

void RenderContext::setBatching(bool on) {
    gBatching = on;
}

RenderBackend& RenderContext::getBackend() {
    flush();
    return backend_;
}

void RenderContext::drawQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
    if (!pending_) {
        backend_.drawTriangles(texture, corners, 4, quadIndices(), 6, blend);
        return;
    }
    if (!pending_->empty() && (texture != pendingTexture_ || blend != pendingBlend_ ||
                               pending_->size() >= kQuadsPerCall * 4))
        flush();
    pendingTexture_ = texture;
    pendingBlend_ = blend;
    pending_->insert(pending_->end(), corners, corners + 4);
}

void RenderContext::flush() {
    if (!pending_ || pending_->empty())
        return;
    const auto vertices = static_cast<int>(pending_->size());
    backend_.drawTriangles(pendingTexture_, pending_->data(), vertices, quadIndices(),
                           vertices / 4 * 6, pendingBlend_);
    pending_->clear();
}

}  // namespace eng

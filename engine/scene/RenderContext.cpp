#include "engine/scene/RenderContext.h"

namespace eng {

void RenderContext::drawQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend) {
    static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    backend_.drawTriangles(texture, corners, 4, kIndices, 6, blend);
}

}  // namespace eng

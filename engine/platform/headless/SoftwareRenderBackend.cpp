/*
 * Rasterises triangles on the CPU into an RGBA picture the size of the output. setView() allocates
 * the picture, beginFrame() fills it, and drawTriangles() maps corners from design points to
 * pixels and blends over what is there, so the order of draws matters. endFrame() copies the
 * working picture to a finished one, the only one readPixels() hands out.
 */
#include "engine/platform/headless/SoftwareRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Texture.h"

namespace eng {

namespace {

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies. With a (0, 0), b (4, 0) and p (0, 3) it gives 4 * 3 - 0 = 12.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Pixels exactly on an edge belong to one of the two triangles sharing it: the one in which
// the edge runs "up" (or right when level). Both triangles are wound the same way, so they
// see a shared edge in opposite directions.
bool ownsEdge(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return d.y > 0.0f || (d.y == 0.0f && d.x > 0.0f);
}

// A zero w means the point lies exactly on the edge's line; only the owning triangle then draws
// it, so a translucent quad is not blended twice along its diagonal.
bool inside(float w, Vec2 from, Vec2 to) {
    return w > 0.0f || (w == 0.0f && ownsEdge(from, to));
}

// Rounds, then clamps, because additive blending can exceed 255: 300 becomes 255 instead of
// wrapping to 44.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void SoftwareRenderBackend::setView(const RenderView& view) {
    view_ = view;
    frame_.width = std::max(0, view.outputWidth);
    frame_.height = std::max(0, view.outputHeight);
    // Wipes the working picture, so a view set in mid-frame loses what was drawn. The finished
    // picture stays as it was until the next endFrame().
    frame_.rgba.assign(static_cast<std::size_t>(frame_.width) * frame_.height * 4, 0);
}

// Fills the whole output, letterbox bars included. The clear colour's own alpha is ignored: the
// picture starts opaque, and blending later writes only the three colour bytes.
void SoftwareRenderBackend::beginFrame(Color4B clearColor) {
    for (std::size_t i = 0; i < frame_.rgba.size(); i += 4) {
        frame_.rgba[i] = clearColor.r;
        frame_.rgba[i + 1] = clearColor.g;
        frame_.rgba[i + 2] = clearColor.b;
        frame_.rgba[i + 3] = 255;
    }
}

std::optional<Image> SoftwareRenderBackend::readPixels() {
    if (finished_.rgba.empty())
        return std::nullopt;
    return finished_;
}

Vec2 SoftwareRenderBackend::toPixels(Vec2 p) const {
    const Rect& vp = view_.viewportPixels;
    const Size& design = view_.designSize;
    // Without a design size all corners land on (0, 0), which gives a zero area, and
    // drawTriangle() then draws nothing.
    if (design.width <= 0.0f || design.height <= 0.0f)
        return {};
    // Flips y on the way. For a 320 x 480 design in a 640 x 960 viewport at the origin, (80, 120)
    // becomes (160, 720).
    return {vp.origin.x + p.x / design.width * vp.size.width,
            vp.origin.y + (design.height - p.y) / design.height * vp.size.height};
}

void SoftwareRenderBackend::drawTriangles(const Texture* texture, const Vertex* vertices,
                                          int vertexCount, const std::uint16_t* indices,
                                          int indexCount, BlendMode blend) {
    const Image* image = texture && texture->getImage() && !texture->getImage()->rgba.empty()
                             ? texture->getImage().get()
                             : nullptr;
    // A texture without pixels drops the draw; going on would paint it as a solid colour, since a
    // null image means untextured.
    if (texture && !image)
        return;
    // One or two indices left over at the end form no triangle and are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        drawTriangle(image, vertices[indices[i]], vertices[indices[i + 1]],
                     vertices[indices[i + 2]], blend);
    }
}

void SoftwareRenderBackend::drawTriangle(const Image* texture, const Vertex& va, const Vertex& vbIn,
                                         const Vertex& vcIn, BlendMode blend) {
    Vec2 a = toPixels(va.position), b = toPixels(vbIn.position), c = toPixels(vcIn.position);
    float area = edge(a, b, c);
    if (area == 0.0f)
        return;
    // Corners b and c trade places when the area is negative, so that inside means positive for
    // either winding and ownsEdge() can rely on one direction. The vertices swap along with the
    // positions, or colours and texture coordinates would go to the wrong corners.
    const bool flip = area < 0.0f;
    const Vertex& vb = flip ? vcIn : vbIn;
    const Vertex& vc = flip ? vbIn : vcIn;
    if (flip) {
        std::swap(b, c);
        area = -area;
    }
    const Rect& vp = view_.viewportPixels;
    // The loop covers the triangle's bounding box, cut to both the picture and the viewport. This
    // keeps writes within the buffer and leaves the letterbox bars untouched. The upper bounds are
    // inclusive, hence the - 1.
    const int minX = std::max({0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))),
                               static_cast<int>(vp.getMinX())});
    const int maxX =
        std::min({frame_.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))),
                  static_cast<int>(vp.getMaxX()) - 1});
    const int minY = std::max({0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                               static_cast<int>(vp.getMinY())});
    const int maxY =
        std::min({frame_.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))),
                  static_cast<int>(vp.getMaxY()) - 1});
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            // Coverage is tested at the pixel's centre.
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float e0 = edge(b, c, p), e1 = edge(c, a, p), e2 = edge(a, b, p);
            if (!inside(e0, b, c) || !inside(e1, c, a) || !inside(e2, a, b))
                continue;
            // Each weight comes from the edge opposite its corner: at corner a, e0 equals the full
            // area and w0 is 1. The three add up to 1 and interpolate colour, alpha and texture
            // coordinates.
            const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
            float r = w0 * va.color.r + w1 * vb.color.r + w2 * vc.color.r;
            float g = w0 * va.color.g + w1 * vb.color.g + w2 * vc.color.g;
            float bl = w0 * va.color.b + w1 * vb.color.b + w2 * vc.color.b;
            float alpha = (w0 * va.color.a + w1 * vb.color.a + w2 * vc.color.a) / 255.0f;
            if (texture) {
                const float u = w0 * va.texCoord.x + w1 * vb.texCoord.x + w2 * vc.texCoord.x;
                const float v = w0 * va.texCoord.y + w1 * vb.texCoord.y + w2 * vc.texCoord.y;
                // Clamped because u = 1 on a texture 64 wide gives column 64, one past the last.
                // Coordinates outside 0..1 repeat the border texel.
                const int tx =
                    std::clamp(static_cast<int>(u * texture->width), 0, texture->width - 1);
                const int ty =
                    std::clamp(static_cast<int>(v * texture->height), 0, texture->height - 1);
                const std::uint8_t* texel = texture->pixel(tx, ty);
                r *= texel[0] / 255.0f;
                g *= texel[1] / 255.0f;
                bl *= texel[2] / 255.0f;
                alpha *= texel[3] / 255.0f;
            }
            // At zero alpha all three blend modes would leave the pixel as it is.
            if (alpha <= 0.0f)
                continue;
            std::uint8_t* dst =
                frame_.rgba.data() + (static_cast<std::size_t>(y) * frame_.width + x) * 4;
            const float src[3] = {r, g, bl};
            for (int k = 0; k < 3; ++k) {
                const float d = dst[k];
                float out = d;
                // With source 200, alpha 0.5 and 100 in the picture, Alpha gives 150, Additive 200
                // and Multiply about 89.
                switch (blend) {
                    case BlendMode::Alpha:
                        out = src[k] * alpha + d * (1.0f - alpha);
                        break;
                    case BlendMode::Additive:
                        out = d + src[k] * alpha;
                        break;
                    case BlendMode::Multiply:
                        out = d * (src[k] / 255.0f * alpha + (1.0f - alpha));
                        break;
                }
                dst[k] = toByte(out);
            }
        }
    }
}

}  // namespace eng

/*
 * Builds an atlas in stages that share one index: trims, requests and placements all line up with
 * the input frames. Each trimmed picture is copied to its placement and described well enough for
 * extractFrame to reverse the step. The texture doubles as the success flag, which writeAtlas
 * checks before it touches the disk.
 */
#include "AtlasBuilder.h"

#include <fstream>

#include "MaxRectsPacker.h"

namespace content {

BuiltAtlas buildAtlas(const std::vector<NamedSurface>& frames, const std::string& textureName,
                      const AtlasOptions& options) {
    std::vector<PixelRect> trims;
    std::vector<PackRequest> requests;
    for (const NamedSurface& f : frames) {
        trims.push_back(opaqueBounds(f.surface.get()));
        requests.push_back({trims.back().w, trims.back().h});
    }
    BuiltAtlas out;
    auto packed = packAll(requests, options.padding, options.maxSize, options.allowRotation);
    if (!packed) {
        return out;
    }
    out.texture = makeSurface(packed->width, packed->height);
    out.description.textureFileName = textureName;
    out.description.textureW = packed->width;
    out.description.textureH = packed->height;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PixelRect& t = trims[i];
        const Placement& p = packed->placements[i];
        blit(frames[i].surface.get(), t, out.texture.get(), p.x, p.y, p.rotated);
        const int sw = surfaceWidth(frames[i].surface.get());
        const int sh = surfaceHeight(frames[i].surface.get());
        AtlasFrame f;
        // Width and height are stored as they were before turning, even for a rotated frame, so
        // readers must swap them to get the area used in the texture.
        f.frame = {p.x, p.y, t.w, t.h};
        f.rotated = p.rotated;
        // The offset runs from the centre of the source to the centre of the trim, with y pointing
        // up. A 100x80 source trimmed to 40x30 at (10, 20) gives (10 + 20) - 50 = -20 and 40 - (20
        // + 15) = 5.
        f.offsetX = (t.x + t.w / 2.0) - sw / 2.0;
        f.offsetY = sh / 2.0 - (t.y + t.h / 2.0);
        f.sourceColorRect = t;
        f.sourceW = sw;
        f.sourceH = sh;
        out.description.frames[frames[i].name] = f;
    }
    return out;
}

bool writeAtlas(const BuiltAtlas& atlas, const std::string& dir, const std::string& stem) {
    if (!atlas.texture) {
        return false;
    }
    // The PNG goes first, so if it fails the plist is left as it was.
    if (!writePng(atlas.texture.get(), dir + "/" + stem + ".png")) {
        return false;
    }
    std::ofstream plist(dir + "/" + stem + ".plist", std::ios::binary);
    plist << writeAtlasPlist(atlas.description);
    return static_cast<bool>(plist);
}

}  // namespace content

namespace content {

SurfacePtr extractFrame(cairo_surface_t* texture, const AtlasFrame& f) {
    SurfacePtr out = makeSurface(f.sourceW, f.sourceH);
    const int tw = surfaceWidth(texture);
    const int th = surfaceHeight(texture);
    const int usedW = f.rotated ? f.frame.h : f.frame.w;
    const int usedH = f.rotated ? f.frame.w : f.frame.h;
    // A frame that reaches outside the texture yields the surface with nothing copied into it,
    // which keeps the reads below in bounds.
    if (f.frame.x < 0 || f.frame.y < 0 || f.frame.x + usedW > tw || f.frame.y + usedH > th) {
        return out;
    }
    cairo_surface_flush(texture);
    const unsigned char* in = cairo_image_surface_get_data(texture);
    unsigned char* px = cairo_image_surface_get_data(out.get());
    const int inStride = cairo_image_surface_get_stride(texture);
    const int outStride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < f.frame.h; ++y) {
        for (int x = 0; x < f.frame.w; ++x) {
            // A rotated frame lies a quarter turn clockwise, so its top row is the rightmost
            // column. In a 3x2 frame, pixel (0, 0) is read from (frame.x + 1, frame.y) and (2, 0)
            // from (frame.x + 1, frame.y + 2).
            const int sx = f.rotated ? f.frame.x + (f.frame.h - 1 - y) : f.frame.x + x;
            const int sy = f.rotated ? f.frame.y + x : f.frame.y + y;
            const int dx = f.sourceColorRect.x + x;
            const int dy = f.sourceColorRect.y + y;
            // Pixels that would land outside the source size are dropped, so a trim rectangle that
            // does not fit cannot write past the output.
            if (dx < 0 || dy < 0 || dx >= f.sourceW || dy >= f.sourceH) {
                continue;
            }
            for (int b = 0; b < 4; ++b) {
                px[dy * outStride + dx * 4 + b] = in[sy * inStride + sx * 4 + b];
            }
        }
    }
    // Cairo has to be told about pixels written behind its back, just as the flush above completes
    // pending drawing before the raw read.
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace content

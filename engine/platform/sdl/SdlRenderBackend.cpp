#include "engine/platform/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/SoftwareBlit.h"
#include "engine/platform/sdl/SoftwareFill.h"
#include "engine/platform/sdl/SoftwareScaledBlit.h"
#include "engine/platform/sdl/UprightQuad.h"
#include "engine/resources/Texture.h"

namespace eng::sdl {

struct SdlRenderBackend::Upload {
    std::weak_ptr<SDL_Renderer*> owner;
    // With a software target, the texels the backend blends from itself: the picture's own
    // pixels (the texture's, which this upload lives on; of a picture in slices, only the rows
    // blendOwnRun has asked the texture for), or a straight-alpha copy of a premultiplied one,
    // whole.
    const Image* image = nullptr;
    std::vector<std::uint8_t> straight;
    // Made only once SDL itself draws the picture.
    SDL_Texture* texture = nullptr;
    // Of the texels, once the backend blends from them over frames.
    std::unique_ptr<TexelRuns> runs;
    // The frame the backend first blended from it (frames counted by beginFrame).
    std::optional<std::uint64_t> firstBlendFrame;

    ~Upload() {
        if (texture && !owner.expired())
            SDL_DestroyTexture(texture);
    }
};

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Every SDL renderer, the software one included, blends straight alpha.
std::vector<std::uint8_t> straightAlphaOf(const Image& image) {
    std::vector<std::uint8_t> straight(image.rgba.begin(), image.rgba.end());
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        for (std::size_t c = i; c < i + 3; ++c)
            straight[c] =
                a == 0
                    ? 0
                    : static_cast<std::uint8_t>(std::min(255u, (straight[c] * 255u + a / 2) / a));
    }
    return straight;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* softwareTarget)
    : renderer_(renderer), alive_(std::make_shared<SDL_Renderer*>(renderer)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_ && softwareTarget && softwareTarget->format->format == SDL_PIXELFORMAT_RGBA32)
        softwareTarget_ = softwareTarget;
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::setView(const RenderView& view) {
    view_ = view;
    if (placement_) {
        view_.viewportPixels = placement_->viewportPixels;
        view_.outputWidth = placement_->outputWidth;
        view_.outputHeight = placement_->outputHeight;
    }
}

void SdlRenderBackend::setPlacement(const RenderView& placement) {
    placement_ = placement;
    setView(view_);
}

void SdlRenderBackend::beginFrame(Color4B clearColor) {
    ++framesBegun_;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars outside the game area stay black whatever the scene clears to.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Rect& vp = view_.viewportPixels;
    const SDL_Rect area{static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y),
                        static_cast<int>(vp.size.width), static_cast<int>(vp.size.height)};
    int w = 0, h = 0;
    const bool bars = SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || area.x > 0 ||
                      area.y > 0 || area.x + area.w < w || area.y + area.h < h;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, 255);
    // Without bars the game area is the whole output, cleared once.
    if (bars)
        SDL_RenderFillRect(renderer_, &area);
    else
        SDL_RenderClear(renderer_);
    // Nothing drawn in design space spills into the bars.
    SDL_RenderSetClipRect(renderer_, &area);
}

void SdlRenderBackend::drawTriangles(const Texture* texture, const Vertex* vertices,
                                     int vertexCount, const std::uint16_t* indices, int indexCount,
                                     BlendMode blend) {
    if (!vertices || vertexCount <= 0)
        return;
    if (texture && !uploadFor(*texture))
        return;
    // What the backend blends itself needs no SDL texture of the picture.
    const bool ownFirst = blend == BlendMode::Alpha && softwareTarget_ && ownBlending_;
    SDL_Texture* sdlTexture = texture && !ownFirst ? sdlTextureFor(*texture) : nullptr;
    if (texture && !ownFirst && !sdlTexture)
        return;
    // The software renderer fills untextured triangles without multiply; a white texel has it.
    if (!sdlTexture && blend == BlendMode::Multiply)
        sdlTexture = whiteTexture();
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = designToPixel(view_, v.position);
        scratch_[i].position = {p.x, p.y};
        scratch_[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord =
            texture ? SDL_FPoint{v.texCoord.x, v.texCoord.y} : SDL_FPoint{0.5f, 0.5f};
    }
    if (ownFirst && drawOwnRuns(texture, vertices, indices, indexCount))
        return;
    if (texture && !sdlTexture && !(sdlTexture = sdlTextureFor(*texture)))
        return;
    drawBySdl(sdlTexture, vertices, scratch_, indices, indexCount, blend);
}

void SdlRenderBackend::drawBySdl(SDL_Texture* sdlTexture, const Vertex* design,
                                 std::vector<SDL_Vertex>& pixels, const std::uint16_t* indices,
                                 int indexCount, BlendMode blend) {
    const bool textured = sdlTexture != nullptr;
    const void* drawnIndices = indexCount > 0 ? indices : nullptr;
    int drawnIndexCount = indexCount > 0 ? indexCount : 0;
    int indexSize = static_cast<int>(sizeof(std::uint16_t));
    if (software_) {
        int textureSize = 0;
        if (textured) {
            int w = 0, h = 0;
            SDL_QueryTexture(sdlTexture, nullptr, nullptr, &w, &h);
            textureSize = std::max(w, h);
        }
        softwareGeometry_.prepare(design, pixels, indices, indexCount, blend, textureSize);
        drawnIndices = softwareGeometry_.indices().data();
        drawnIndexCount = static_cast<int>(softwareGeometry_.indices().size());
        indexSize = static_cast<int>(sizeof(int));
    }
    const SDL_BlendMode mode = sdlBlend(blend);
    if (textured)
        SDL_SetTextureBlendMode(sdlTexture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    const SDL_Vertex* base = pixels.data();
    const int stride = static_cast<int>(sizeof(SDL_Vertex));
    const int result = SDL_RenderGeometryRaw(
        renderer_, sdlTexture, &base->position.x, stride, &base->color, stride,
        textured ? &base->tex_coord.x : nullptr, stride, static_cast<int>(pixels.size()),
        drawnIndices, drawnIndexCount, indexSize);
    if (result != 0)
        ENG_LOG_WARN("render", "cannot draw triangles: %s", SDL_GetError());
}

bool SdlRenderBackend::drawOwnRuns(const Texture* picture, const Vertex* design,
                                   const std::uint16_t* indices, int indexCount) {
    const int vertexCount = static_cast<int>(scratch_.size());
    if (!softwareTarget_ || !ownBlending_ ||
        !SoftwareGeometry::isQuadList(indices, indexCount, vertexCount))
        return false;
    int textureWidth = 0, textureHeight = 0;
    if (picture) {
        const std::optional<Texels> texels = texelsOf(*picture);
        if (!texels)
            return false;
        textureWidth = texels->width;
        textureHeight = texels->height;
        // SDL refuses the whole batch over one texel coordinate outside the texture.
        for (const SDL_Vertex& v : scratch_)
            if (!(v.tex_coord.x >= 0.0f && v.tex_coord.x <= 1.0f && v.tex_coord.y >= 0.0f &&
                  v.tex_coord.y <= 1.0f))
                return false;
    }
    const int outputWidth = softwareTarget_->w, outputHeight = softwareTarget_->h;
    const int quads = vertexCount / 4;
    copies_.resize(static_cast<std::size_t>(quads));
    fills_.resize(copies_.size());
    scaled_.resize(copies_.size());
    own_.assign(copies_.size(), kBySdl);
    // Every texture of this backend stretches linearly (sdlTextureFor).
    const bool stretches = linearStretchMatchesSdl();
    bool anyOwn = false;
    for (int q = 0; q < quads; ++q) {
        const auto at = static_cast<std::size_t>(q);
        const SDL_Vertex* corners = &scratch_[at * 4];
        if (picture) {
            if (SoftwareGeometry::texturesTurned(design + q * 4, 4))
                continue;
            if (const auto copy = unscaledCopyOf(corners, textureWidth, textureHeight, outputWidth,
                                                 outputHeight)) {
                copies_[at] = *copy;
                own_[at] = kUnscaled;
            } else if (const auto scaled = stretches
                                               ? scaledCopyOf(corners, textureWidth, textureHeight,
                                                              outputWidth, outputHeight)
                                               : std::nullopt) {
                scaled_[at] = *scaled;
                own_[at] = kScaled;
            }
        } else if (const auto fill = solidFillOf(corners)) {
            fills_[at] = *fill;
            own_[at] = kUnscaled;
        }
        anyOwn = anyOwn || own_[at] != kBySdl;
    }
    if (!anyOwn)
        return false;
    SDL_Rect clip{0, 0, outputWidth, outputHeight};
    bool visible = true;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer_, &set);
        visible = SDL_IntersectRect(&clip, &set, &clip) == SDL_TRUE;
    }
    // Runs in the batch's order, so that quads overlapping each other stack as SDL stacks them.
    for (int first = 0; first < quads;) {
        const bool own = own_[static_cast<std::size_t>(first)] != kBySdl;
        int end = first + 1;
        while (end < quads && (own_[static_cast<std::size_t>(end)] != kBySdl) == own) ++end;
        if (!own || !blendOwnRun(picture, first, end, clip, visible)) {
            SDL_Texture* texture = picture ? sdlTextureFor(*picture) : nullptr;
            if (picture && !texture) {
                first = end;
                continue;
            }
            runPixels_.assign(scratch_.begin() + first * 4, scratch_.begin() + end * 4);
            // A quad list's first indices are those of any run of its quads, counted from 0.
            runIndices_.assign(indices, indices + (end - first) * 6);
            drawBySdl(texture, design + first * 4, runPixels_, runIndices_.data(),
                      static_cast<int>(runIndices_.size()), BlendMode::Alpha);
        }
        first = end;
    }
    return true;
}

bool SdlRenderBackend::blendOwnRun(const Texture* picture, int first, int end, const SDL_Rect& clip,
                                   bool visible) {
    if (!visible)
        return true;
    // What SDL has queued lies under these quads.
    SDL_RenderFlush(renderer_);
    const auto from = static_cast<std::size_t>(first), to = static_cast<std::size_t>(end);
    if (!picture) {
        for (std::size_t q = from; q < to; ++q) blendFill(fills_[q], *softwareTarget_, clip);
        return true;
    }
    const std::optional<Texels> texels = texelsOf(*picture);
    if (!texels)
        return false;
    auto* upload = static_cast<Upload*>(picture->getBackendData().get());
    // A picture in slices decodes only the rows the quads read; one that cannot be decoded
    // after all is drawn as nothing.
    auto ready = [&](const std::optional<SourceRows>& rows) {
        return rows && (!upload->straight.empty() || picture->getRows(rows->first, rows->end));
    };
    // Runs and weighted texels pay for themselves only over frames: a picture drawn in one
    // frame alone (a headless run draws just the frames it saves) blends from its texels.
    // Scaled copies stretch from the texels whatever the frame.
    const bool unscaled =
        std::find(own_.begin() + first, own_.begin() + end, kUnscaled) != own_.begin() + end;
    if (unscaled && !upload->firstBlendFrame)
        upload->firstBlendFrame = framesBegun_;
    if (unscaled && !upload->runs && *upload->firstBlendFrame != framesBegun_)
        upload->runs = std::make_unique<TexelRuns>(texels->pixels, texels->pitch, texels->width,
                                                   texels->height);
    for (std::size_t q = from; q < to; ++q) {
        if (own_[q] == kScaled) {
            if (ready(
                    rowsReadBy(scaled_[q], texels->width, texels->height, *softwareTarget_, clip)))
                blendScaled(texels->pixels, texels->pitch, texels->width, texels->height,
                            scaled_[q], *softwareTarget_, clip, stretch_);
        } else if (ready(rowsReadBy(copies_[q], texels->width, texels->height, clip))) {
            blendUnscaled(texels->pixels, texels->pitch, texels->width, texels->height, copies_[q],
                          *softwareTarget_, clip, upload->runs.get());
        }
    }
    return true;
}

void SdlRenderBackend::endFrame() {
    SDL_RenderFlush(renderer_);
}

std::optional<Image> SdlRenderBackend::readPixels() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        return std::nullopt;
    // Reading honours the clip rectangle on some renderers; read the whole output.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (softwareTarget_ && softwareTarget_->w == w && softwareTarget_->h == h)
        return readTarget();
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             w * 4) != 0) {
        ENG_LOG_WARN("render", "cannot read pixels: %s", SDL_GetError());
        return std::nullopt;
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

std::optional<Image> SdlRenderBackend::readTarget() {
    // The frame lies in the target once SDL has drawn what it has queued.
    SDL_RenderFlush(renderer_);
    SDL_Surface& target = *softwareTarget_;
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0)
        return std::nullopt;
    Image image;
    image.width = target.w;
    image.height = target.h;
    const auto rowBytes = static_cast<std::size_t>(target.w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(target.h));
    const auto* pixels = static_cast<const std::uint8_t*>(target.pixels);
    for (int y = 0; y < target.h; ++y) {
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        std::memcpy(out, pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, rowBytes);
        // Made opaque while the row is still in the cache.
        for (std::size_t i = 3; i < rowBytes; i += 4) out[i] = 255;
    }
    if (SDL_MUSTLOCK(&target))
        SDL_UnlockSurface(&target);
    return image;
}

void SdlRenderBackend::present() {
    SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::prepareTexture(const Texture& texture) {
    preparing_ = true;
    if (softwareTarget_ && ownBlending_)
        uploadFor(texture);
    else
        sdlTextureFor(texture);
    preparing_ = false;
}

SDL_Texture* SdlRenderBackend::whiteTexture() {
    if (!white_) {
        auto image = std::make_shared<Image>();
        image->width = image->height = 1;
        image->rgba = {255, 255, 255, 255};
        white_ = Texture::create(std::move(image), "white texel");
    }
    return sdlTextureFor(*white_);
}

std::optional<SdlRenderBackend::Texels> SdlRenderBackend::texelsOf(const Texture& texture) {
    const auto* upload = uploadFor(texture);
    if (!upload || !upload->image)
        return std::nullopt;
    const Image& image = *upload->image;
    const std::uint8_t* bytes =
        upload->straight.empty() ? image.rgba.data() : upload->straight.data();
    return Texels{reinterpret_cast<const std::uint32_t*>(bytes), image.width, image.width,
                  image.height};
}

SdlRenderBackend::Upload* SdlRenderBackend::uploadFor(const Texture& texture) {
    if (auto* upload = static_cast<Upload*>(texture.getBackendData().get())) {
        const auto owner = upload->owner.lock();
        if (owner && owner == alive_)
            return upload;
    }
    // The backend's own blending reads rows of the picture as it needs them (blendOwnRun): a
    // picture in slices is opened here, not decoded. SDL and straight-alpha copies read all.
    const bool byRows = softwareTarget_ && !texture.hasPremultipliedAlpha();
    const Image* image = byRows ? texture.getRows(0, 0) : texture.getImage().get();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
        return nullptr;
    auto upload = std::make_shared<Upload>();
    upload->owner = alive_;
    if (softwareTarget_) {
        upload->image = image;
        if (texture.hasPremultipliedAlpha())
            upload->straight = straightAlphaOf(*image);
    }
    Upload* made = upload.get();
    texture.setBackendData(std::move(upload));
    return made;
}

SDL_Texture* SdlRenderBackend::sdlTextureFor(const Texture& texture) {
    const Uint64 started = SDL_GetPerformanceCounter();
    Upload* upload = uploadFor(texture);
    if (!upload)
        return nullptr;
    if (upload->texture)
        return upload->texture;
    const Image& image = *texture.getImage();
    SDL_Texture* sdlTexture = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!sdlTexture) {
        ENG_LOG_WARN("render", "cannot upload texture %s: %s", texture.getKey().c_str(),
                     SDL_GetError());
        return nullptr;
    }
    if (!upload->straight.empty())
        SDL_UpdateTexture(sdlTexture, nullptr, upload->straight.data(), image.width * 4);
    else if (texture.hasPremultipliedAlpha())
        SDL_UpdateTexture(sdlTexture, nullptr, straightAlphaOf(image).data(), image.width * 4);
    else
        SDL_UpdateTexture(sdlTexture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    upload->texture = sdlTexture;
    // A window's frames are shown as they come: say what a first draw cost (decode included),
    // so stalls in play can be found.
    if (live_ && &texture != white_.get())
        ENG_LOG_INFO("render", "uploaded %s (%d x %d) %s in %.1f ms", texture.getKey().c_str(),
                     image.width, image.height, preparing_ ? "ahead" : "on first draw",
                     static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
    return sdlTexture;
}

}  // namespace eng::sdl

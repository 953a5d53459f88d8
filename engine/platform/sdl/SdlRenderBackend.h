#pragma once

// The scene graph's renderer over an SDL_Renderer: a window's accelerated renderer or a
// software renderer drawing into a surface for headless runs. Triangles go through
// SDL_RenderGeometry; textures are uploaded on first use and kept on the eng::Texture.
// Given the surface a software renderer draws into, untinted pictures (unscaled or scaled) and
// one-colour rectangles in the plain alpha blend are blended straight into it instead
// (SoftwareBlit, SoftwareScaledBlit, SoftwareFill), pixel for pixel as SDL would, from the
// picture's own decoded pixels (of a picture stored in slices, only the rows a copy reads are
// decoded): such a picture gets an SDL texture, and is decoded whole, only once SDL itself has
// to draw it.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/sdl/SoftwareBlit.h"
#include "engine/platform/sdl/SoftwareFill.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
#include "engine/platform/sdl/SoftwareScaledBlit.h"
#include "engine/resources/Texture.h"

namespace eng::sdl {

class SdlRenderBackend : public RenderBackend {
  public:
    // The renderer (and the surface a software renderer draws into, when given) is not owned
    // and must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Keeps the design size; the viewport and output come from setPlacement() once it is set,
    // because only the platform knows where the letterboxed game area lies.
    void setView(const RenderView& view) override;
    void setPlacement(const RenderView& placement);
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B clearColor) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const std::uint16_t* indices, int indexCount, BlendMode blend) override;
    void endFrame() override;
    // Reads what has been drawn since beginFrame; valid until present(). Opaque RGBA.
    std::optional<Image> readPixels() override;

    // A window shows its frames live; an offscreen target only draws the ones it keeps.
    void setShownLive(bool live) { live_ = live; }
    bool wantsTexturesAhead() const override { return live_; }
    void prepareTexture(const Texture& texture) override;

    // Shows the frame (a window's buffer swap; nothing to do for a surface).
    void present();
    SDL_Renderer* getRenderer() const { return renderer_; }
    // On by default where a software target is given; off draws everything through SDL (the
    // yardstick for benchmarks and tests).
    void setOwnBlending(bool on) { ownBlending_ = on; }

  private:
    struct Upload;
    // An RGBA32 picture in straight alpha; `pitch` in texels.
    struct Texels {
        const std::uint32_t* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
    };
    // What the backend keeps of a picture for this renderer; null for an empty picture.
    Upload* uploadFor(const Texture& texture);
    // The texels the backend blends from itself (a software target only).
    std::optional<Texels> texelsOf(const Texture& texture);
    // Uploaded when SDL itself first draws the picture.
    SDL_Texture* sdlTextureFor(const Texture& texture);
    SDL_Texture* whiteTexture();
    void drawBySdl(SDL_Texture* texture, const Vertex* design, std::vector<SDL_Vertex>& pixels,
                   const std::uint16_t* indices, int indexCount, BlendMode blend);
    // Blends the quads of the batch in scratch_ that SDL would copy unscaled or fill as a
    // rectangle straight into the target and hands the others to SDL. False when none was
    // such a quad (the whole batch is still to draw).
    bool drawOwnRuns(const Texture* picture, const Vertex* design, const std::uint16_t* indices,
                     int indexCount);
    // False when the texels cannot be read (the run is still to draw).
    bool blendOwnRun(const Texture* picture, int first, int end, const SDL_Rect& clip,
                     bool visible);
    // readPixels() straight from the surface a software renderer draws into.
    std::optional<Image> readTarget();

    SDL_Renderer* renderer_;
    RenderView view_;
    std::optional<RenderView> placement_;
    bool software_ = false;
    SDL_Surface* softwareTarget_ = nullptr;
    bool ownBlending_ = true;
    bool live_ = false;
    bool preparing_ = false;  // inside prepareTexture: the upload is ahead of its first draw
    // Uploads hold a weak reference: textures released after the renderer must not touch it.
    std::shared_ptr<SDL_Renderer*> alive_;
    std::vector<SDL_Vertex> scratch_;
    // Per quad of the batch being drawn: what is blended here, and whether it is.
    enum OwnKind : char { kBySdl, kUnscaled, kScaled };
    std::vector<UnscaledCopy> copies_;
    std::vector<SolidFill> fills_;
    std::vector<ScaledCopy> scaled_;
    std::vector<char> own_;
    LinearStretch stretch_;
    std::vector<SDL_Vertex> runPixels_;
    std::vector<std::uint16_t> runIndices_;
    SoftwareGeometry softwareGeometry_;
    RefPtr<Texture> white_;
    std::uint64_t framesBegun_ = 0;
};

}  // namespace eng::sdl

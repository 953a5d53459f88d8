#pragma once

// The scene graph's renderer over an SDL_Renderer: a window's accelerated renderer or a
// software renderer drawing into a surface for headless runs. Triangles go through
// SDL_RenderGeometry; textures are uploaded on first use and kept on the eng::Texture.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
#include "engine/resources/Texture.h"

namespace eng::sdl {

class SdlRenderBackend : public RenderBackend {
  public:
    // The renderer is not owned and must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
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

    // Shows the frame (a window's buffer swap; nothing to do for a surface).
    void present();
    SDL_Renderer* getRenderer() const { return renderer_; }

  private:
    SDL_Texture* textureFor(const Texture& texture);
    SDL_Texture* whiteTexture();

    SDL_Renderer* renderer_;
    RenderView view_;
    std::optional<RenderView> placement_;
    bool software_ = false;
    // Uploads hold a weak reference: textures released after the renderer must not touch it.
    std::shared_ptr<SDL_Renderer*> alive_;
    std::vector<SDL_Vertex> scratch_;
    SoftwareGeometry softwareGeometry_;
    RefPtr<Texture> white_;
};

}  // namespace eng::sdl

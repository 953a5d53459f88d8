#pragma once

// A picture the renderer can draw. The decoded pixels stay with the texture (collision masks
// and the software renderer read them); a render backend attaches its own upload lazily.
// A texture made from a file may decode its pixels only when they are first asked for: its
// size is known from the file's header, so sprites lay out without waiting for the pixels.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Image.h"

namespace eng {

class Texture : public Ref {
  public:
    // Returns an autoreleased texture; never null (an empty image gives a 0 x 0 texture).
    static Texture* create(std::shared_ptr<const Image> image, std::string key = {});
    // A texture of `width` x `height` pixels whose pixels `decode` makes on first use (on
    // whichever thread asks first; others asking meanwhile wait for it). A decode that fails
    // or yields another size leaves the texture empty: it is drawn as nothing, never as
    // garbage. Autoreleased.
    using Decoder = std::function<std::optional<Image>()>;
    static Texture* createDecodedOnFirstUse(int width, int height, Decoder decode,
                                            std::string key = {});

    // The pixels, decoded now if they were not yet; safe from any thread.
    const std::shared_ptr<const Image>& getImage() const;
    // Whether getImage() would return at once.
    bool isDecoded() const;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const std::string& getKey() const { return key_; }
    // Unique for the process: lets backends key their uploads.
    unsigned getId() const { return id_; }

    // Atlases exported with premultiplied alpha say so in their metadata; the renderer then
    // turns the pixels back into straight alpha when it uploads them.
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }

    // Opaque state of the render backend (an uploaded texture); released with the texture.
    const std::shared_ptr<void>& getBackendData() const { return backendData_; }
    void setBackendData(std::shared_ptr<void> data) const { backendData_ = std::move(data); }

  private:
    Texture(std::shared_ptr<const Image> image, std::string key);
    Texture(int width, int height, Decoder decode, std::string key);

    mutable std::shared_ptr<const Image> image_;
    // Run once, under decodeOnce_; dropped afterwards with the file bytes it holds.
    mutable Decoder decode_;
    mutable std::once_flag decodeOnce_;
    int width_ = 0;
    int height_ = 0;
    std::string key_;
    unsigned id_;
    bool premultipliedAlpha_ = false;
    mutable std::shared_ptr<void> backendData_;
    mutable std::atomic<bool> decoded_{false};
};

}  // namespace eng

#pragma once

// A picture the renderer can draw. The decoded pixels stay with the texture (collision masks
// and the software renderer read them); a render backend attaches its own upload lazily.
// A texture made from a file may decode its pixels only when they are first asked for: its
// size is known from the file's header, so sprites lay out without waiting for the pixels.
// A picture stored in slices (PngSlicedPicture) may even decode only the rows asked for.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Image.h"

namespace eng {

class PngSlicedPicture;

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
    // What a file gives when its pixels are first asked for: a picture whose rows decode
    // slice by slice, or else the whole image (empty when it cannot be decoded).
    struct Opened {
        std::unique_ptr<PngSlicedPicture> slices;
        std::optional<Image> whole;
    };
    using Opener = std::function<Opened()>;
    // As createDecodedOnFirstUse; a picture in slices decodes only the rows asked for through
    // getRows(), and all of them for getImage().
    static Texture* createOpenedOnFirstUse(int width, int height, Opener open,
                                           std::string key = {});

    // All the pixels, decoded now if they were not yet; safe from any thread.
    const std::shared_ptr<const Image>& getImage() const;
    // Rows [firstRow, endRow) of the pixels, decoded now if they were not yet (only their
    // slices, for a picture in slices): the image they lie in, whose other rows may not be
    // decoded yet. The same image on every call, and the one getImage() gives once it is
    // whole, so pointers into it stay valid; null when the picture cannot be decoded. Safe
    // from any thread.
    const Image* getRows(int firstRow, int endRow) const;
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
    Texture(int width, int height, Opener open, std::string key);
    ~Texture() override;
    // Runs the opener once; a whole image (or none) is the texture's decoded pixels at once.
    void open() const;
    void keep(std::optional<Image> decoded) const;

    mutable std::shared_ptr<const Image> image_;
    // Run once, under openOnce_; dropped afterwards with the file bytes it holds.
    mutable Opener open_;
    mutable std::once_flag openOnce_;
    // Set by open() for a picture in slices; getImage() decodes the rest of it under wholeOnce_.
    mutable std::unique_ptr<PngSlicedPicture> slices_;
    mutable std::once_flag wholeOnce_;
    int width_ = 0;
    int height_ = 0;
    std::string key_;
    unsigned id_;
    bool premultipliedAlpha_ = false;
    mutable std::shared_ptr<void> backendData_;
    mutable std::atomic<bool> decoded_{false};
};

}  // namespace eng

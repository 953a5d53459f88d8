#pragma once

// A picture the renderer can draw. The decoded pixels stay with the texture (collision masks
// and the software renderer read them); a render backend attaches its own upload lazily.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Image.h"

namespace eng {

class Texture : public Ref {
  public:
    // Returns an autoreleased texture; never null (an empty image gives a 0 x 0 texture).
    static Texture* create(std::shared_ptr<const Image> image, std::string key = {});

    const std::shared_ptr<const Image>& getImage() const { return image_; }
    int getPixelsWide() const { return image_ ? image_->width : 0; }
    int getPixelsHigh() const { return image_ ? image_->height : 0; }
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

    std::shared_ptr<const Image> image_;
    std::string key_;
    unsigned id_;
    bool premultipliedAlpha_ = false;
    mutable std::shared_ptr<void> backendData_;
};

}  // namespace eng

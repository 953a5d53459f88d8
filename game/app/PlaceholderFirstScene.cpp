#include "game/app/PlaceholderFirstScene.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/sdl/Letterbox.h"

namespace game {

namespace {

// A soft white disc: the picture every placeholder sprite is tinted from.
std::shared_ptr<eng::Image> discImage(int size) {
    auto image = std::make_shared<eng::Image>();
    image->width = image->height = size;
    image->rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            std::uint8_t* p = image->rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    return image;
}

}  // namespace

bool PlaceholderFirstScene::applicationDidFinishLaunching() {
    ENG_LOG_INFO("app", "windowSize %f x %f", design_.width, design_.height);
    if (stage_ > 0)
        ENG_LOG_INFO("app", "stage %d asked for; stages are not playable yet", stage_);
    disc_ = eng::Texture::create(discImage(64), "placeholder disc");
    return true;
}

eng::Size PlaceholderFirstScene::setFrameSize(eng::Size areaPixels) {
    design_ = eng::sdl::fixedWidthDesignSize(areaPixels, 320.0f);
    return design_;
}

void PlaceholderFirstScene::drawSprite(eng::Vec2 centre, float size, float degrees,
                                       eng::Color4B tint) {
    const float h = size * 0.5f;
    // Clockwise degrees, as every rotation in the engine.
    const float rad = -eng::degreesToRadians(degrees);
    const std::array<eng::Vec2, 4> corners{{{-h, -h}, {h, -h}, {-h, h}, {h, h}}};
    const std::array<eng::Vec2, 4> uv{{{0, 1}, {1, 1}, {0, 0}, {1, 0}}};
    std::array<eng::Vertex, 4> v;
    for (int i = 0; i < 4; ++i) v[i] = {centre + corners[i].rotateByAngle(rad), uv[i], tint};
    static constexpr std::array<std::uint16_t, 6> kIndices{0, 1, 2, 2, 1, 3};
    render_->drawTriangles(disc_.get(), v.data(), 4, kIndices.data(), 6, eng::BlendMode::Alpha);
}

void PlaceholderFirstScene::runFrame(float dt) {
    time_ += dt;
    for (const eng::TouchInput& in : input_.takeAll()) {
        if (!in.touches.empty() && in.phase != eng::TouchPhase::Cancelled)
            touch_ = in.touches.front().position;
    }
    eng::VirtualInput& pad = eng::VirtualInput::shared();
    touch_ += pad.stick * (120.0f * dt);
    if (!render_)
        return;
    render_->beginFrame({12, 10, 24, 255});
    const eng::Vec2 middle{design_.width * 0.5f, design_.height * 0.5f};
    static constexpr std::array<eng::Color4B, 5> kTints{{{255, 255, 0, 255},
                                                         {60, 120, 255, 255},
                                                         {40, 220, 90, 255},
                                                         {255, 60, 60, 255},
                                                         {255, 60, 255, 255}}};
    for (int i = 0; i < 5; ++i) {
        const float angle = time_ * 0.8f + i * (2.0f * eng::kPi / 5.0f);
        const eng::Vec2 at = middle + eng::Vec2{std::cos(angle), std::sin(angle)} * 90.0f;
        drawSprite(at, 48.0f, time_ * 90.0f, kTints[i]);
    }
    drawSprite(touch_, 28.0f, 0.0f, {255, 255, 255, 200});
    render_->endFrame();
    pad.endFrame();
    eng::AutoreleasePool::current().drain();
}

}  // namespace game

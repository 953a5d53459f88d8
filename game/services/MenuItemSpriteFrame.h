#pragma once

// The button of every screen: a sprite menu item built from sprite-frame names, with press
// feedback. While pressed it takes the selected colour (and, with a ratio other than 1, a
// scale); released, dragged off or activated, it goes back to the scale and colour it had
// when the press began.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

class MenuItemSpriteFrame : public eng::MenuItemSprite {
  public:
    using Callback = eng::MenuItem::Callback;
    // Tags the press feedback's scale action.
    static constexpr int kPressActionTag = 0x50524553;
    static constexpr float kPressSeconds = 0.1f;

    // An empty name gives no image for that state.
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       Callback callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, Callback callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled);
    template <typename Target>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, Target* target,
                                       void (Target::*handler)(eng::Ref*)) {
        return create(normal, selected, disabled, bind(target, handler));
    }
    template <typename Target>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       Target* target, void (Target::*handler)(eng::Ref*)) {
        return create(normal, selected, std::string(), bind(target, handler));
    }

    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);

    void setSelectedScaleRatio(float ratio) { selectedScaleRatio_ = ratio; }
    float getSelectedScaleRatio() const { return selectedScaleRatio_; }
    void setSelectedColor(const eng::Color3B& color) { selectedColor_ = color; }
    const eng::Color3B& getSelectedColor() const { return selectedColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;

  private:
    template <typename Target>
    static Callback bind(Target* target, void (Target::*handler)(eng::Ref*)) {
        if (!target || !handler)
            return {};
        return [target, handler](eng::Ref* sender) { (target->*handler)(sender); };
    }
    void runPressScale(float sx, float sy);

    float selectedScaleRatio_ = 1.0f;
    eng::Vec2 restScale_{1.0f, 1.0f};
    eng::Color3B restColor_ = eng::Color3B::WHITE;
    eng::Color3B selectedColor_ = eng::Color3B::WHITE;
};

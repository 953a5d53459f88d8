#pragma once

// A menu that lets touches through to what lies under it (a scrolling page, say) and stops
// pressing its button once the finger has dragged a quarter of the button's height away
// from where it went down, so a swipe that starts on a button does not press it.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Menu.h"

class MenuUnswallowsTouches : public eng::Menu {
  public:
    static MenuUnswallowsTouches* create() { return createWithArray({}); }
    // Items, optionally followed by nullptr.
    template <typename... Items>
    static MenuUnswallowsTouches* create(eng::MenuItem* first, Items... rest) {
        std::vector<eng::MenuItem*> list;
        collect(list, first);
        (collect(list, rest), ...);
        return createWithArray(list);
    }
    static MenuUnswallowsTouches* createWithItem(eng::MenuItem* item) {
        return createWithArray({item});
    }
    static MenuUnswallowsTouches* createWithItems(eng::MenuItem* first,
                                                  const std::vector<eng::MenuItem*>& rest) {
        std::vector<eng::MenuItem*> list;
        collect(list, first);
        for (eng::MenuItem* item : rest) collect(list, item);
        return createWithArray(list);
    }
    static MenuUnswallowsTouches* createWithArray(const std::vector<eng::MenuItem*>& items);

    bool initWithArray(const std::vector<eng::MenuItem*>& items);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;

  private:
    static void collect(std::vector<eng::MenuItem*>& out, eng::MenuItem* item) {
        if (item)
            out.push_back(item);
    }
    static void collect(std::vector<eng::MenuItem*>&, std::nullptr_t) {}

    eng::Vec2 touchStart_;  // world space
    bool moved_ = false;
};

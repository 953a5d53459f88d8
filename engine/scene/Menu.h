#pragma once

// A layer of menu items that answers touches: the item under a finger that goes down is
// selected; moving onto another item selects that one instead; moving off every item leaves
// none selected; lifting the finger activates the selected item. The menu claims only touches
// that start on an enabled, visible item, and swallows them. It fills the design area, centred,
// so items at (0, 0) sit at the menu's position.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

class Menu : public Layer {
  public:
    static Menu* create() { return createWithArray({}); }
    // Items, optionally followed by nullptr.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> list;
        collect(list, first);
        (collect(list, rest), ...);
        return createWithArray(list);
    }
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    static Menu* createWithArray(const std::vector<MenuItem*>& items) {
        return createAndInit<Menu>(items);
    }
    bool init(const std::vector<MenuItem*>& items);
    bool init() override { return init(std::vector<MenuItem*>{}); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The menu's own listener calls these (not Layer::setTouchEnabled).
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

  protected:
    // The front-most enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch) const;
    // Subclasses changing the press logic set the selection through this.
    void setSelectedItem(MenuItem* item) { selectedItem_ = item; }
    bool isTrackingTouch() const { return tracking_; }

  private:
    // A pressed item taken out of the menu is no longer pressed.
    void dropRemovedSelection();
    static void collect(std::vector<MenuItem*>& out, MenuItem* item) {
        if (item)
            out.push_back(item);
    }
    static void collect(std::vector<MenuItem*>&, std::nullptr_t) {}

    bool enabled_ = true;
    bool tracking_ = false;
    // Held, so an item removed while pressed is forgotten rather than used after it dies.
    RefPtr<MenuItem> selectedItem_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng

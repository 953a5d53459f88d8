#pragma once

// Buttons for a Menu. An item is selected while a finger presses it, unselected when the finger
// leaves it, and activated (its callback runs) when the finger is lifted on it.

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create() { return createAndInit<MenuItem>(Callback{}); }
    static MenuItem* create(Callback callback) {
        return createAndInit<MenuItem>(std::move(callback));
    }
    bool init(Callback callback);

    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The item's rectangle in its parent's space (position minus anchor, content size).
    Rect rect() const;

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows one of three images for the normal, selected and disabled states. The images become
// children of the item; the item takes the normal image's size.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = {}) {
        return createAndInit<MenuItemSprite>(normal, selected, disabled, std::move(callback));
    }
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return createAndInit<MenuItemSprite>(normal, selected, nullptr, std::move(callback));
    }
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// Cycles through sub-items; activating it switches to the next one before the callback runs.
class MenuItemToggle : public MenuItem {
  public:
    template <typename... Items>
    static MenuItemToggle* createWithCallback(Callback callback, Items... items) {
        std::vector<MenuItem*> list;
        (collect(list, items), ...);
        return createAndInit<MenuItemToggle>(std::move(callback), list);
    }
    static MenuItemToggle* createWithCallback(Callback callback,
                                              const std::vector<MenuItem*>& items) {
        return createAndInit<MenuItemToggle>(std::move(callback), items);
    }
    bool init(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }
    unsigned getSelectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(unsigned index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    static void collect(std::vector<MenuItem*>& out, MenuItem* item) {
        if (item)
            out.push_back(item);
    }
    static void collect(std::vector<MenuItem*>&, std::nullptr_t) {}

    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // the sub-item currently a child
};

}  // namespace eng

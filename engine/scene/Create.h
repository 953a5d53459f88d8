#pragma once

// The two-step construction every engine and game object uses: build, run init() with the
// given arguments, and hand the object to the autorelease pool, or destroy it and return null.

#include <utility>

namespace eng {

template <typename T, typename... Args>
T* createAndInit(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng

/*
 * Counts references and deletes the object when the last one is released.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain() on an object that is being destroyed");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release() on an object without references");
    if (--referenceCount_ == 0) {
        // Nothing may touch the object after this, so it must live on the heap.
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The count stays as it is; the pool releases later.
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace eng

#pragma once

// Intrusive reference counting. A new object starts with one reference held by its creator;
// create() functions hand that reference to the autorelease pool, which drops it at the end of
// the frame unless something else retained the object meanwhile.

#include <cstdint>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands the caller's reference to the current autorelease pool.
    Ref* autorelease();
    int getReferenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;

  private:
    int referenceCount_ = 1;
};

}  // namespace eng

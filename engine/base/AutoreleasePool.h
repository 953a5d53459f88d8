#pragma once

#include <vector>

namespace eng {

class Ref;

// Holds one reference per autoreleased object until the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every held reference. Objects autoreleased while draining (by destructors)
    // are released too before this returns.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace eng

#pragma once

// Vectors lent out for the length of one call and taken back with their capacity, so work
// that needs a list per call (and may nest: a handler dispatching another event) allocates
// nothing once warmed up. Main thread only, like everything that uses it.

#include <utility>
#include <vector>

namespace eng {

template <typename T>
class ScratchVectors {
  public:
    // An empty vector, handed back (emptied) when the lease ends.
    class Lease {
      public:
        explicit Lease(ScratchVectors& pool) : pool_(pool), items_(pool.take()) {}
        ~Lease() { pool_.give(std::move(items_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() { return items_; }
        std::vector<T>* operator->() { return &items_; }

      private:
        ScratchVectors& pool_;
        std::vector<T> items_;
    };

    Lease lease() { return Lease(*this); }

  private:
    std::vector<T> take() {
        if (free_.empty())
            return {};
        std::vector<T> items = std::move(free_.back());
        free_.pop_back();
        return items;
    }
    void give(std::vector<T> items) {
        // Emptied before it is shelved: what the items release may lease again meanwhile.
        items.clear();
        free_.push_back(std::move(items));
    }

    std::vector<std::vector<T>> free_;
};

}  // namespace eng

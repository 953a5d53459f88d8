#pragma once

// An action built once and run again whenever it is free: building actions allocates, and
// some effects come again and again during play (a thunder's fades, its delayed sound). Run
// again, an action starts over from its beginning. The key names what the action was built
// for (a duration); asking with another key builds it anew.

#include <utility>

#include "engine/base/RefPtr.h"

namespace eng {

template <typename A, typename Key = float>
class KeptAction {
  public:
    // The kept action when it was built for `key` and is not running (nothing else holds
    // it); otherwise a new one from make(), kept from then on.
    template <typename Make>
    A* get(const Key& key, Make&& make) {
        if (!kept_ || key_ != key || kept_->getReferenceCount() != 1) {
            kept_ = std::forward<Make>(make)();
            key_ = key;
        }
        return kept_.get();
    }
    // Running (or held elsewhere): get() would build another.
    bool isBusy() const { return kept_ && kept_->getReferenceCount() != 1; }

  private:
    RefPtr<A> kept_;
    Key key_{};
};

}  // namespace eng

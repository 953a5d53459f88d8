#pragma once

// Bytes that are about to be overwritten whole (a decoded picture, a file read in one go) need
// no zeros first: on a picture of many MiB the fill costs as much as the decode, and it takes
// the fresh pages' faults on one thread before the threads that write them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Leaves what resize() and the size constructor add uninitialised for trivial types (the
// caller writes it); everything else a vector does is unchanged.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
  public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() noexcept = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Whoever sizes one of these writes every byte of it before anyone reads them.
using ByteBuffer = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// Bytes are equal by content, whichever way either side was allocated.
inline bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace eng

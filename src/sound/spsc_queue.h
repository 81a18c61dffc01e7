#pragma once
// A bounded queue for exactly one producer thread and one consumer thread, without locks: the
// script thread talks to the audio thread through these, so neither can stall the other.
#include <array>
#include <atomic>
#include <cstddef>

namespace talemill {

template <typename T, size_t N>
class SpscQueue {
  static_assert((N & (N - 1)) == 0, "N must be a power of two");

 public:
  // Producer side; false when full.
  bool Push(const T& item) {
    const size_t w = write_.load(std::memory_order_relaxed);
    if (w - read_.load(std::memory_order_acquire) == N) return false;
    items_[w & (N - 1)] = item;
    write_.store(w + 1, std::memory_order_release);
    return true;
  }
  // Consumer side; false when empty.
  bool Pop(T& out) {
    const size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    out = items_[r & (N - 1)];
    read_.store(r + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, N> items_{};
  alignas(64) std::atomic<size_t> write_{0};
  alignas(64) std::atomic<size_t> read_{0};
};

}  // namespace talemill

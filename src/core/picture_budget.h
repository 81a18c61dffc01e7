#pragma once
// One budget of bytes for every decoded picture the engine holds. A picture's surface carries a
// lease on the budget for as long as it keeps those pixels; a load that would go past the budget
// fails as a missing picture does, so that a game folder of any content stays within the
// budget plus a fixed amount of memory.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace talemill {

// No picture side above this.
inline constexpr int kMaxPictureSide = 16384;
// A compressed picture (a compressed BMP, a JPEG, an SPB) may claim at most this many pixels for
// each byte of its file: far more than any real picture packs, far less than a tiny file that
// claims a huge picture. A claim past it marks the file as damaged.
inline constexpr int64_t kMaxPixelsPerCompressedByte = 1024;

inline bool PlausibleCompressedSize(int64_t width, int64_t height, size_t fileBytes) {
  return width * height <= kMaxPixelsPerCompressedByte * static_cast<int64_t>(fileBytes);
}

// Far above what any game holds at once (a thousand full-screen pictures at 800 x 600).
inline constexpr int64_t kPictureBudgetBytes = int64_t{1} << 31;

struct PictureBudget {
  int64_t limitBytes = kPictureBudgetBytes;
  int64_t usedBytes = 0;

  int64_t Left() const { return limitBytes > usedBytes ? limitBytes - usedBytes : 0; }
};

// Bytes held against a budget; given back when the lease ends (the surface is freed, resized or
// replaced). A copy of a surface does not copy its lease.
class PictureLease {
 public:
  PictureLease() = default;
  PictureLease(std::shared_ptr<PictureBudget> budget, int64_t bytes) : budget_(std::move(budget)), bytes_(bytes) {
    if (budget_) budget_->usedBytes += bytes_;
  }
  PictureLease(const PictureLease&) {}
  PictureLease& operator=(const PictureLease& other) {
    if (this != &other) Release();
    return *this;
  }
  PictureLease(PictureLease&& other) noexcept : budget_(std::move(other.budget_)), bytes_(other.bytes_) {
    other.bytes_ = 0;
  }
  PictureLease& operator=(PictureLease&& other) noexcept {
    if (this != &other) {
      Release();
      budget_ = std::move(other.budget_);
      bytes_ = other.bytes_;
      other.bytes_ = 0;
    }
    return *this;
  }
  ~PictureLease() { Release(); }

  void Release() {
    if (budget_) budget_->usedBytes -= bytes_;
    budget_.reset();
    bytes_ = 0;
  }
  int64_t Bytes() const { return bytes_; }

 private:
  std::shared_ptr<PictureBudget> budget_;
  int64_t bytes_ = 0;
};

}  // namespace talemill

#pragma once
// The two directions of a save file's primitives: 4-byte little-endian signed integers and
// NUL-terminated strings. One transfer routine serves both, so the layout cannot drift apart.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace talemill {

constexpr size_t kSavedStringBytes = 255;  // every string field of a save holds at most this

class SaveWriter {
 public:
  explicit SaveWriter(std::string& out) : out_(out) {}
  static constexpr bool kReading = false;
  void Int(int32_t& v) { Put(v); }
  void Int(const int32_t& v) { Put(v); }
  void Str(std::string& s, size_t limit = kSavedStringBytes) { Put(s, limit); }
  void Put(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
    out_.append(b, 4);
  }
  void Put(std::string_view s, size_t limit = kSavedStringBytes) {
    const size_t n = s.find('\0');
    s = s.substr(0, n == std::string_view::npos ? s.size() : n);
    out_.append(s.substr(0, limit));
    out_.push_back('\0');
  }
  bool ok() const { return true; }

 private:
  std::string& out_;
};

// Reads within the bytes it was given; the first thing that does not fit (a short integer, a
// string without its NUL or longer than its field) marks the whole read as failed.
class SaveReader {
 public:
  SaveReader(const char* data, size_t size) : p_(data), end_(data + size) {}
  static constexpr bool kReading = true;
  void Int(int32_t& v) {
    v = 0;
    if (failed_ || end_ - p_ < 4) {
      failed_ = true;
      return;
    }
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p_[i]);
    v = static_cast<int32_t>(u);
    p_ += 4;
  }
  void Str(std::string& s, size_t limit = kSavedStringBytes) {
    s.clear();
    if (failed_) return;
    const size_t room = static_cast<size_t>(end_ - p_);
    const void* nul = std::memchr(p_, '\0', room < limit + 1 ? room : limit + 1);
    if (!nul) {
      failed_ = true;
      return;
    }
    s.assign(p_, static_cast<const char*>(nul));
    p_ = static_cast<const char*>(nul) + 1;
  }
  bool ok() const { return !failed_; }
  void Fail() { failed_ = true; }
  size_t Remaining() const { return failed_ ? 0 : static_cast<size_t>(end_ - p_); }
  const char* Here() const { return p_; }

 private:
  const char* p_;
  const char* end_;
  bool failed_ = false;
};

}  // namespace talemill

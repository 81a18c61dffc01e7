/*
 * Serves bytes from a moving position, over memory or through a 64 KiB window onto a file. Seek
 * only moves the position; Read does the work, copying from memory, reading large file requests
 * directly, or calling Fill when the position lies outside the window. The name and big-endian
 * readers are built on Read.
 */
#include "archive/byte_source.h"

#include <algorithm>
#include <cstring>

#include <filesystem>

namespace talemill {

namespace {
constexpr size_t kWindow = 64 * 1024;
}

ByteSource::~ByteSource() {
  if (file_) std::fclose(file_);
}

bool ByteSource::Open(const std::string& hostPath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(hostPath, ec)) return false;
  const uint64_t size = std::filesystem::file_size(hostPath, ec);
  if (ec) return false;
  file_ = std::fopen(hostPath.c_str(), "rb");
  if (!file_) return false;
  size_ = size;
  pos_ = 0;
  buf_.clear();
  bufStart_ = 0;
  return true;
}

bool ByteSource::Seek(uint64_t pos) {
  if (pos > size_) return false;
  pos_ = pos;
  return true;
}

bool ByteSource::Fill() {
  if (std::fseek(file_, static_cast<long>(pos_), SEEK_SET) != 0) return false;
  buf_.resize(kWindow);
  size_t got = std::fread(buf_.data(), 1, kWindow, file_);
  buf_.resize(got);
  bufStart_ = pos_;
  return got > 0;
}

bool ByteSource::Read(void* dst, size_t n) {
  // Seek keeps pos_ at or below size_, so this subtraction cannot wrap, while pos_ + n could. A
  // request past the end copies nothing and leaves the position alone.
  if (n > size_ - pos_) return false;
  if (n == 0) return true;
  auto* out = static_cast<uint8_t*>(dst);
  if (!file_) {
    std::memcpy(out, mem_ + pos_, n);
    pos_ += n;
    return true;
  }
  if (n >= kWindow) {  // large reads go straight to the destination
    if (std::fseek(file_, static_cast<long>(pos_), SEEK_SET) != 0 || std::fread(out, 1, n, file_) != n) return false;
    pos_ += n;
    return true;
  }
  while (n > 0) {
    // An empty window fails this test too, so the first small read after Open fills it. With the
    // window at 0 and the position at 65530, a 10-byte read takes 6 bytes, refills at 65536 and
    // takes 4.
    if (pos_ < bufStart_ || pos_ >= bufStart_ + buf_.size()) {
      if (!Fill()) return false;
    }
    size_t at = static_cast<size_t>(pos_ - bufStart_);
    size_t take = std::min(n, buf_.size() - at);
    std::memcpy(out, buf_.data() + at, take);
    out += take;
    pos_ += take;
    n -= take;
  }
  return true;
}

bool ByteSource::ReadBE16(uint16_t& v) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  v = static_cast<uint16_t>((b[0] << 8) | b[1]);
  return true;
}

bool ByteSource::ReadBE32(uint32_t& v) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  v = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) | (static_cast<uint32_t>(b[2]) << 8) | b[3];
  return true;
}

bool ByteSource::ReadName(std::string& out, size_t limit) {
  out.clear();
  for (size_t i = 0; i < limit; ++i) {
    uint8_t c;
    if (!ReadU8(c)) return false;
    if (c == 0) return true;
    out.push_back(static_cast<char>(c));
  }
  return false;  // no NUL within the limit
}

bool ReadFileRange(const std::string& hostPath, uint64_t offset, uint64_t size, std::string& out) {
  ByteSource src;
  // The order matters: a successful Seek proves offset <= Size(), so the subtraction cannot wrap.
  if (!src.Open(hostPath) || !src.Seek(offset) || size > src.Size() - offset) return false;
  out.resize(static_cast<size_t>(size));
  return src.Read(out.data(), out.size());
}

}  // namespace talemill

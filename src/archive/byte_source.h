#pragma once
// Sequential reading of archive headers, from a file or from memory. A file is opened for one
// operation and closed when the source goes away; nothing stays open between lookups.
#include <cstdint>
#include <cstdio>
#include <string>

namespace talemill {

class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const uint8_t* data, size_t size) : mem_(data), size_(size) {}
  ~ByteSource();
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Opens a host file; false when it cannot be opened or is not a regular file.
  bool Open(const std::string& hostPath);

  uint64_t Size() const { return size_; }
  uint64_t Tell() const { return pos_; }
  bool Seek(uint64_t pos);
  bool Read(void* dst, size_t n);
  bool Skip(uint64_t n) { return Seek(pos_ + n); }
  bool ReadU8(uint8_t& v) { return Read(&v, 1); }
  bool ReadBE16(uint16_t& v);
  bool ReadBE32(uint32_t& v);
  // A NUL-terminated name that ends within `limit` bytes (NUL included); false otherwise.
  bool ReadName(std::string& out, size_t limit);

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  const uint8_t* mem_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  // File mode: a window of the file, buf_[0] is at file position bufStart_.
  std::string buf_;
  uint64_t bufStart_ = 0;
};

// Reads `size` bytes at `offset` of a host file into `out`; false when the file is shorter.
bool ReadFileRange(const std::string& hostPath, uint64_t offset, uint64_t size, std::string& out);

}  // namespace talemill

/*
 * Builds integers from single bytes with shifts, so host byte order and pointer alignment don't
 * matter; no reader checks bounds, so 2 or 4 bytes must be there.
 */
#pragma once
// Fixed-width readers and writers. Engine files are little-endian; archives are big-endian.
#include <cstdint>
#include <string>

namespace talemill {

// The top byte is widened to unsigned first: from 0x80 up, shifted by 24, it would overflow int.
inline uint32_t ReadLE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadBE32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
inline uint16_t ReadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void AppendLE32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Counts down so the high byte goes first: 0x01020304 is appended as 01 02 03 04.
inline void AppendBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void AppendBE16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v & 0xFF));
}

}  // namespace talemill

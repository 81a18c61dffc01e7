/*
 * Packs bytes and pictures into the forms an archive holds, and lays out the archive itself. Both
 * codecs push fields of varying width into a BitWriter and take the bytes from it once, at the
 * end. The BMP functions convert between files and the unpadded Picture that EncodeSpb reads.
 * WriteTma knows nothing of the codecs: it takes entries already packed, builds the table and
 * joins the data. Apart from ReadBmp24, nothing here reports failure, so callers must keep sizes
 * in range.
 */
#include "encoders.h"

#include <algorithm>
#include <cstddef>

#include "core/byteorder.h"

namespace talemill::pack {

namespace {

class BitWriter {
 public:
  // Appends the low `n` bits of `value`, highest first: Put(5, 3) adds 1, 0, 1.
  void Put(uint32_t value, unsigned n) {
    for (unsigned i = n; i-- > 0;) {
      cur_ = static_cast<uint8_t>((cur_ << 1) | ((value >> i) & 1));
      if (++used_ == 8) {
        out_.push_back(static_cast<char>(cur_));
        cur_ = 0;
        used_ = 0;
      }
    }
  }
  // Pads the last byte with zero bits on the right. That adds at most 7 bits and the shortest LZSS
  // token takes 9, so padding cannot form a whole token. The buffer is moved out, so this must be
  // the last call.
  std::string Finish() {
    if (used_ > 0) out_.push_back(static_cast<char>(cur_ << (8 - used_)));
    used_ = 0;
    return std::move(out_);
  }

 private:
  std::string out_;
  uint8_t cur_ = 0;
  unsigned used_ = 0;
};

// A match length is stored as length - 2 in 4 bits, which gives 2 ... 17.
constexpr int kMaxRun = 17;
// Bounds the search on repetitive input; a longer match further down the chain may be missed.
constexpr int kChainLimit = 48;

}  // namespace

std::string EncodeLzss(std::string_view text) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  BitWriter out;
  std::vector<int64_t> head(65536, -1);
  std::vector<int64_t> prev(n, -1);
  // Links a position to the previous one that starts with the same two bytes. The index is the
  // exact pair, so a candidate within reach matches at least 2 bytes. The last byte starts no pair
  // and is left out.
  auto insert = [&](size_t at) {
    if (at + 1 >= n) return;
    uint32_t h = (data[at] << 8) | data[at + 1];
    prev[at] = head[h];
    head[h] = static_cast<int64_t>(at);
  };
  size_t cur = 0;
  while (cur < n) {
    size_t bestLen = 0, bestDist = 0;
    if (cur + 1 < n) {
      const size_t most = std::min<size_t>(kMaxRun, n - cur);
      int steps = 0;
      // Chains run from newest to oldest, so the first candidate more than 256 back ends the
      // search.
      for (int64_t cand = head[(data[cur] << 8) | data[cur + 1]];
           cand >= 0 && cur - static_cast<size_t>(cand) <= 256 && steps < kChainLimit;
           cand = prev[static_cast<size_t>(cand)], ++steps) {
        // A match may overlap the bytes it produces: in "aaaa" at position 1, distance 1 gives
        // length 3.
        size_t len = 0;
        while (len < most && data[static_cast<size_t>(cand) + len] == data[cur + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = cur - static_cast<size_t>(cand);
          if (len == most) break;
        }
      }
    }
    // A match costs 13 bits and two literals cost 18, so length 2 already pays.
    if (bestLen >= 2) {
      // Ring position of the byte `bestDist` back: the write position is 239 + cur.
      uint32_t p = static_cast<uint32_t>((239 + cur - bestDist) & 255);
      out.Put(0, 1);
      out.Put(p, 8);
      out.Put(static_cast<uint32_t>(bestLen - 2), 4);
    } else {
      bestLen = 1;
      out.Put(1, 1);
      out.Put(data[cur], 8);
    }
    // Bytes inside a match are indexed too, so later matches can start there.
    for (size_t i = 0; i < bestLen; ++i) insert(cur + i);
    cur += bestLen;
  }
  return out.Finish();
}

namespace {

// Bits needed for a change of `d` (-128 ... 127) as a delta; 8 means "store the value".
unsigned DeltaWidth(int d) {
  // Width 2 covers -1 ... 2, width 3 covers -3 ... 4, width 7 covers -63 ... 64.
  for (unsigned n = 0; n < 8; ++n) {
    int up = n == 0 ? 0 : 1 << (n - 1);
    int down = n == 0 ? 0 : up - 1;
    if (d <= up && d >= -down) return n;
  }
  return 8;
}

// Interleaves the signs: 0, 1, -1, 2, -2 become 0, 1, 2, 3, 4, so a change of width n has a code
// below 2^n.
uint32_t DeltaCode(int d) { return d > 0 ? static_cast<uint32_t>(2 * d - 1) : static_cast<uint32_t>(-2 * d); }

}  // namespace

std::string EncodeSpb(const Picture& pic) {
  BitWriter out;
  out.Put(static_cast<uint32_t>(pic.width), 16);
  out.Put(static_cast<uint32_t>(pic.height), 16);
  const size_t total = static_cast<size_t>(pic.width) * pic.height;
  std::vector<uint8_t> plane(total);
  for (int c = 0; c < 3; ++c) {
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        int sx = (y & 1) ? pic.width - 1 - x : x;  // odd rows run right to left
        plane[static_cast<size_t>(y) * pic.width + x] = pic.bgr[(static_cast<size_t>(y) * pic.width + sx) * 3 + c];
      }
    }
    // The first value is stored whole and seeds the deltas; this needs at least one pixel.
    uint8_t v = plane[0];
    out.Put(v, 8);
    for (size_t pos = 1; pos < total; pos += 4) {
      uint8_t group[4];
      int deltas[4];
      unsigned n = 0;
      uint8_t last = v;
      for (int i = 0; i < 4; ++i) {
        group[i] = pos + i < total ? plane[pos + i] : last;  // past the end: repeat
        // Differences wrap modulo 256: 250 to 5 is +11.
        deltas[i] = static_cast<int8_t>(static_cast<uint8_t>(group[i] - last));
        n = std::max(n, DeltaWidth(deltas[i]));
        last = group[i];
      }
      // The four deltas share the widest width. After 10, the values 11, 9, 9, 12 give deltas 1,
      // -2, 0, 3 and width 3: header 1, then codes 1, 4, 0, 5 in 3 bits each. Widths 1 and 2 share
      // header 7 and need one more bit.
      if (n == 0) {
        out.Put(0, 3);
      } else if (n <= 2) {
        out.Put(7, 3);
        out.Put(n - 1, 1);
      } else {
        out.Put(n - 2, 3);
      }
      for (int i = 0; i < 4 && n > 0; ++i) out.Put(n == 8 ? group[i] : DeltaCode(deltas[i]), n);
      v = last;
    }
  }
  return out.Finish();
}

bool ReadBmp24(std::string_view file, Picture& out) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
  const auto* p = reinterpret_cast<const uint8_t*>(file.data());
  const uint32_t pixelOffset = ReadLE32(p + 10);
  const int32_t width = static_cast<int32_t>(ReadLE32(p + 18));
  const int32_t rawHeight = static_cast<int32_t>(ReadLE32(p + 22));
  const uint16_t bits = ReadLE16(p + 28);
  const uint32_t compression = ReadLE32(p + 30);
  if (bits != 24 || compression != 0 || width <= 0 || width > 65535 || rawHeight == 0 || rawHeight < -65535 ||
      rawHeight > 65535) {
    return false;
  }
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // The offset is checked first so that the subtraction cannot wrap. `out` is untouched until
  // every check has passed.
  if (pixelOffset > file.size() || stride * height > file.size() - pixelOffset) return false;
  out.width = width;
  out.height = height;
  out.bgr.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    int fileRow = rawHeight > 0 ? height - 1 - y : y;  // positive heights are stored bottom-up
    std::copy_n(p + pixelOffset + stride * fileRow, static_cast<size_t>(width) * 3,
                out.bgr.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * width * 3));
  }
  return true;
}

std::string WriteBmp24(const Picture& pic) {
  const size_t stride = (static_cast<size_t>(pic.width) * 3 + 3) & ~size_t{3};
  const uint32_t imageSize = static_cast<uint32_t>(stride * pic.height);
  std::string f = "BM";
  AppendLE32(f, 54 + imageSize);
  AppendLE32(f, 0);
  AppendLE32(f, 54);
  AppendLE32(f, 40);
  AppendLE32(f, static_cast<uint32_t>(pic.width));
  AppendLE32(f, static_cast<uint32_t>(pic.height));
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  f += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  AppendLE32(f, 0);
  AppendLE32(f, imageSize);
  for (int i = 0; i < 4; ++i) AppendLE32(f, 0);
  for (int y = pic.height - 1; y >= 0; --y) {
    f.append(reinterpret_cast<const char*>(pic.bgr.data()) + static_cast<size_t>(y) * pic.width * 3,
             static_cast<size_t>(pic.width) * 3);
    f.append(stride - static_cast<size_t>(pic.width) * 3, '\0');
  }
  return f;
}

// The table is built first because the data start depends on its size. Offsets count from the data
// start, and each entry takes its name plus 14 bytes: a lone "a.txt" gives a 19-byte table and
// data start 25. Count and offsets are narrowed to 16 and 32 bits; PackFolder checks both limits
// beforehand.
std::string WriteTma(const std::vector<PackedEntry>& entries, int shift) {
  std::string table;
  uint32_t offset = 0;
  for (const PackedEntry& e : entries) {
    table += e.name;
    table.push_back('\0');
    table.push_back(static_cast<char>(e.type));
    AppendBE32(table, offset);
    AppendBE32(table, static_cast<uint32_t>(e.stored.size()));
    AppendBE32(table, e.expandedSize);
    offset += static_cast<uint32_t>(e.stored.size());
  }
  std::string out(static_cast<size_t>(shift), '\0');
  AppendBE16(out, static_cast<uint16_t>(entries.size()));
  AppendBE32(out, static_cast<uint32_t>(6 + table.size()));  // data start, counted after the shift
  out += table;
  for (const PackedEntry& e : entries) out += e.stored;
  return out;
}

}  // namespace talemill::pack

#pragma once
// Helpers for the graphics tests: BMP files built in memory, a clock-only platform, sprites
// made from pixel lists.
#include <cstdint>
#include <string>
#include <vector>

#include "core/byteorder.h"
#include "core/engine_state.h"
#include "graphics/compose.h"
#include "graphics/sprite.h"
#include "platform/platform.h"

namespace talemill::test {

// A platform with only a virtual clock: sleeping and empty polls advance it.
class ClockPlatform : public platform::Platform {
 public:
  uint64_t now = 0;
  int presents = 0;
  const Surface* shown = nullptr;
  bool IsHeadless() const override { return true; }
  uint64_t NowMs() override { return now; }
  void SleepMs(int ms) override { now += static_cast<uint64_t>(ms > 0 ? ms : 0); }
  bool PollEvent(platform::Event&) override {
    ++now;
    return false;
  }
  bool KeyHeld(platform::Key) override { return false; }
  void SetScreenSurface(const Surface* s) override { shown = s; }
  void Present(int, int, int, int) override { ++presents; }
  void SetScreenSize(int, int) override {}
  void ShowWindow() override {}
  void SetTitle(std::string_view) override {}
  platform::BoxAnswer MessageBox(std::string_view, std::string_view, platform::BoxButtons, platform::BoxIcon) override {
    return platform::BoxAnswer::Ok;
  }
  platform::LocalDateTime Now() override { return {}; }
  uint32_t RandomSeed() override { return 1; }
  void Transcript(std::string_view, const std::vector<platform::TranscriptField>&) override {}
  void Finish(int) override {}
  void SetTimerEnabled(bool) override {}
};

// A fresh engine of w x h with its surfaces made and the clock platform attached.
struct GraphicsFixture {
  ClockPlatform clock;
  EngineState st;
  explicit GraphicsFixture(int w = 64, int h = 48) {
    st.ScreenWidth = w;
    st.ScreenHeight = h;
    st.platform = &clock;
    InitGraphics(st);
  }
};

struct Bgr {
  uint8_t b, g, r;
  bool operator==(const Bgr&) const = default;
};

inline Bgr PixelAt(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return Bgr{p[0], p[1], p[2]};
}

inline void SetPixel(Surface& s, int x, int y, Bgr c) {
  uint8_t* p = s.Row(y) + x * 3;
  p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

// A 24-bit sprite of w x h filled with one colour.
inline Sprite SolidSprite(int w, int h, Bgr c, TransMode mode = TransMode::Copy) {
  Sprite s;
  ResizeSurface(s.surface, w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(s.surface, x, y, c);
  }
  s.transMode = mode;
  s.tag = "test";
  return s;
}

// A BMP file: 40-byte header, `palette` entries (0xRRGGBB), rows of `rowsTopFirst` packed as
// given (each row is padded here). Negative height writes a top-down file.
inline std::string MakeBmp(int width, int height, int bpp, const std::vector<uint32_t>& palette,
                           const std::vector<std::string>& rowsTopFirst) {
  std::string info;
  AppendLE32(info, 40);
  AppendLE32(info, static_cast<uint32_t>(width));
  AppendLE32(info, static_cast<uint32_t>(height));
  info += std::string("\x01\x00", 2);
  info.push_back(static_cast<char>(bpp));
  info.push_back(0);
  AppendLE32(info, 0);  // compression
  AppendLE32(info, 0);  // image size
  AppendLE32(info, 2835);
  AppendLE32(info, 2835);
  AppendLE32(info, static_cast<uint32_t>(palette.size()));
  AppendLE32(info, 0);
  std::string pal;
  for (uint32_t c : palette) AppendLE32(pal, c);
  const int stride = ((width * bpp + 31) / 32) * 4;
  std::string pixels;
  const int rows = static_cast<int>(rowsTopFirst.size());
  for (int i = 0; i < rows; ++i) {
    // Bottom-up files store the bottom row first.
    std::string row = rowsTopFirst[static_cast<size_t>(height < 0 ? i : rows - 1 - i)];
    row.resize(static_cast<size_t>(stride), '\0');
    pixels += row;
  }
  std::string file = "BM";
  const uint32_t offset = static_cast<uint32_t>(14 + info.size() + pal.size());
  AppendLE32(file, static_cast<uint32_t>(offset + pixels.size()));
  AppendLE32(file, 0);
  AppendLE32(file, offset);
  return file + info + pal + pixels;
}

inline std::string BgrRow(const std::vector<Bgr>& px) {
  std::string row;
  for (const Bgr& c : px) row += std::string{static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
  return row;
}

}  // namespace talemill::test

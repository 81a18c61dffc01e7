// Picture speed: one cross-fade frame against a memcpy of the frame, a full composition
// against pixman compositing the same layers, and a JPEG load against turbojpeg alone.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/engine_state.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/effect_steps.h"
#include "graphics/jpeg.h"
#include "graphics/transform_draw.h"
#include "paired.h"

namespace talemill {
namespace {

constexpr int kW = 800, kH = 600;

void FillPattern(Surface& s, int seed) {
  for (int y = 0; y < s.height; ++y) {
    uint8_t* p = s.Row(y);
    for (int x = 0; x < s.width * 3; ++x) p[x] = static_cast<uint8_t>((x * 7 + y * 13 + seed * 31) ^ (x >> 3));
  }
}

// An Alpha sprite: colour half with a pattern, mask half an ellipse with a soft 3-pixel edge.
Sprite MaskedSprite(int w, int h, int seed) {
  Sprite s;
  ResizeSurface(s.surface, w * 2, h, 24);
  FillPattern(s.surface, seed);
  for (int y = 0; y < h; ++y) {
    uint8_t* m = s.surface.Row(y) + w * 3;
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double d = (1.0 - (dx * dx + dy * dy)) * w / 6.0;  // roughly pixels inside the edge
      const int v = d >= 3 ? 0 : d <= 0 ? 255 : static_cast<int>(255 - d * 85);
      m[x * 3] = m[x * 3 + 1] = m[x * 3 + 2] = static_cast<uint8_t>(v);
    }
  }
  s.transMode = TransMode::Alpha;
  s.tag = "bench";
  return s;
}

struct Scene {
  std::unique_ptr<EngineState> st = std::make_unique<EngineState>();
  Scene() {
    st->ScreenWidth = kW, st->ScreenHeight = kH;
    InitGraphics(*st);
    FillPattern(st->graphics.background.surface, 1);
    for (int p = 0; p < 3; ++p) {
      Character& c = st->graphics.characters[static_cast<size_t>(p)];
      c.sprite = MaskedSprite(300, 550, p + 2);
      c.tag = "bench";
      c.x = 50 + p * 230, c.y = 50;
    }
    for (int n = 0; n < 50; ++n) {
      SpriteSlot& slot = st->graphics.slots[static_cast<size_t>(n)];
      slot.sprite = MaskedSprite(64, 64, n + 10);
      slot.tag = "bench";
      slot.visible = true;
      slot.x = (n * 97) % (kW - 64), slot.y = (n * 53) % (kH - 64);
    }
  }
};

// One frame's copy, the crossfade's baseline.
struct FrameCopy {
  std::vector<uint8_t> from = std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3, 1), to = from;
  void Step() {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
};

// One crossfade step of a whole frame, its level moving on each time.
struct CrossfadeWork {
  Surface fresh, old, out;
  int frame = 0;
  CrossfadeWork() {
    for (Surface* s : {&fresh, &old, &out}) ResizeSurface(*s, kW, kH);
    FillPattern(fresh, 1);
    FillPattern(old, 2);
  }
  void Step() {
    CrossFadeStep(fresh, old, out, Rect{0, 0, kW - 1, kH - 1}, frame & 1, static_cast<unsigned>(frame % 255));
    ++frame;
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
};

void BM_Memcpy(benchmark::State& state) { bench::RunSteps<FrameCopy>(state); }
BENCHMARK(BM_Memcpy);

void BM_CrossfadeFrame(benchmark::State& state) { bench::RunSteps<CrossfadeWork>(state); }
BENCHMARK(BM_CrossfadeFrame);

// The goal's measure: one crossfade step and one frame copy in turn (see paired.h).
void BM_CrossfadeFrameVsMemcpy(benchmark::State& state) {
  bench::RunPairedSteps<CrossfadeWork, FrameCopy>(state, 8);
}
BENCHMARK(BM_CrossfadeFrameVsMemcpy)->UseManualTime();

// One full-screen composition of the scene by the engine.
struct ComposeWork {
  Scene scene;
  void Step() {
    Compose(*scene.st, nullptr);
    benchmark::DoNotOptimize(scene.st->graphics.composition.surface.pixels.data());
    benchmark::ClobberMemory();
  }
};

void BM_ComposeFull(benchmark::State& state) { bench::RunSteps<ComposeWork>(state); }
BENCHMARK(BM_ComposeFull);

// The same scene with every extended sprite slot holding a picture that is not shown: the
// extended sprites' layer joins each composition and must cost the scene nothing while it
// shows none.
struct ComposeSprites2HiddenWork : ComposeWork {
  ComposeSprites2HiddenWork() {
    for (Sprite2Slot& slot : scene.st->graphics.sprites2) {
      slot.sprite = MaskedSprite(64, 64, 7);
      slot.tag = "bench";
      slot.visible = false;
      slot.centreX = kW / 2, slot.centreY = kH / 2;
    }
  }
};

void BM_ComposeSprites2HiddenVsComposeFull(benchmark::State& state) {
  bench::RunPairedSteps<ComposeSprites2HiddenWork, ComposeWork>(state, 8);
}
BENCHMARK(BM_ComposeSprites2HiddenVsComposeFull)->UseManualTime();

// The same layers as premultiplied 32-bit pictures, composited by pixman.
pixman_image_t* ToPixman(const Sprite& s, std::vector<uint32_t>& store) {
  const int w = s.VisibleWidth(), h = s.Height();
  store.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* c = s.surface.Row(y);
    for (int x = 0; x < w; ++x) {
      const unsigned a = 255u - c[(x + w) * 3];
      store[static_cast<size_t>(y) * w + x] = a << 24 | Mul(c[x * 3 + 2], a) << 16 | Mul(c[x * 3 + 1], a) << 8 |
                                              Mul(c[x * 3], a);
    }
  }
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, store.data(), w * 4);
}

// The scene's full-screen composition by pixman, the compositor's baseline.
struct PixmanWork {
  struct Layer {
    pixman_image_t* image;
    int x, y, w, h;
  };
  Scene scene;
  std::vector<uint32_t> bgStore = std::vector<uint32_t>(static_cast<size_t>(kW) * kH), outStore = bgStore;
  std::vector<std::vector<uint32_t>> stores = std::vector<std::vector<uint32_t>>(53);
  pixman_image_t* bg = nullptr;
  pixman_image_t* out = nullptr;
  std::vector<Layer> layers;

  PixmanWork() {
    GraphicsState& g = scene.st->graphics;
    for (int y = 0; y < kH; ++y) {
      const uint8_t* p = g.background.surface.Row(y);
      for (int x = 0; x < kW; ++x) bgStore[static_cast<size_t>(y) * kW + x] = 0xFF000000u | p[x * 3 + 2] << 16 | p[x * 3 + 1] << 8 | p[x * 3];
    }
    bg = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, bgStore.data(), kW * 4);
    out = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, outStore.data(), kW * 4);
    // Bottom to top, as the compositor draws them: sprites below the characters do not exist
    // here (humanz 499 and slots 0-49), so the characters come first, then sprites 49 down to 0.
    for (int p = 0; p < 3; ++p) {
      const Character& c = g.characters[static_cast<size_t>(p)];
      layers.push_back({ToPixman(c.sprite, stores[static_cast<size_t>(p)]), c.x, c.y, c.sprite.VisibleWidth(), c.sprite.Height()});
    }
    for (int n = 49; n >= 0; --n) {
      const SpriteSlot& s = g.slots[static_cast<size_t>(n)];
      layers.push_back({ToPixman(s.sprite, stores[static_cast<size_t>(3 + n)]), s.x, s.y, s.sprite.VisibleWidth(), s.sprite.Height()});
    }
  }
  PixmanWork(const PixmanWork&) = delete;
  PixmanWork& operator=(const PixmanWork&) = delete;
  ~PixmanWork() {
    for (const Layer& l : layers) pixman_image_unref(l.image);
    pixman_image_unref(bg);
    pixman_image_unref(out);
  }
  void Step() {
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, out, 0, 0, 0, 0, 0, 0, kW, kH);
    for (const Layer& l : layers) {
      pixman_image_composite32(PIXMAN_OP_OVER, l.image, nullptr, out, 0, 0, 0, 0, l.x, l.y, l.w, l.h);
    }
    benchmark::DoNotOptimize(outStore.data());
    benchmark::ClobberMemory();
  }
};

void BM_PixmanOver(benchmark::State& state) { bench::RunSteps<PixmanWork>(state); }
BENCHMARK(BM_PixmanOver);

// The goal's measure: the engine's composition and pixman's in turn, eight of each a turn (see
// paired.h).
void BM_ComposeFullVsPixman(benchmark::State& state) {
  bench::RunPairedSteps<ComposeWork, PixmanWork>(state, 8);
}
BENCHMARK(BM_ComposeFullVsPixman)->UseManualTime();

// A 400 x 400 picture turned 30 degrees and scaled to 150 % about the middle of an 800 x 600
// frame, by the extended sprites' routine.
constexpr int kTurnedSide = 400, kTurnDegrees = 30, kTurnScale = 150;

struct RotateScaleWork {
  Sprite picture;
  Surface frame;
  RotateScaleWork() {
    ResizeSurface(picture.surface, kTurnedSide, kTurnedSide, 24);
    FillPattern(picture.surface, 3);
    picture.transMode = TransMode::Copy;
    picture.alpha = 255;
    ResizeSurface(frame, kW, kH, 24);
    FillPattern(frame, 4);
  }
  void Step() {
    const Placement2 p{kW / 2, kH / 2, kTurnScale, kTurnScale, kTurnDegrees};
    DrawSprite2(picture, frame, nullptr, p, 255, false);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
};

// The same picture through the same affine transform, nearest filtering, composited by pixman
// over the frame (the pixels outside the picture are left alone, as ours are).
struct PixmanAffineWork {
  std::vector<uint32_t> pictureStore = std::vector<uint32_t>(static_cast<size_t>(kTurnedSide) * kTurnedSide);
  std::vector<uint32_t> frameStore = std::vector<uint32_t>(static_cast<size_t>(kW) * kH);
  pixman_image_t* picture = nullptr;
  pixman_image_t* frame = nullptr;
  PixmanAffineWork() {
    for (size_t i = 0; i < pictureStore.size(); ++i) pictureStore[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    for (size_t i = 0; i < frameStore.size(); ++i) frameStore[i] = 0xFF000000u | static_cast<uint32_t>(i * 40503u);
    picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTurnedSide, kTurnedSide, pictureStore.data(), kTurnedSide * 4);
    frame = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frameStore.data(), kW * 4);
    // Destination to source: the inverse of the turn and the scale, about both middles.
    const double theta = -kTurnDegrees * 3.14159265358979323846 / 180.0, k = 100.0 / kTurnScale;
    const double a = k * std::cos(theta), b = k * std::sin(theta), c = -k * std::sin(theta), d = k * std::cos(theta);
    const double tx = kTurnedSide / 2 - a * (kW / 2) - b * (kH / 2), ty = kTurnedSide / 2 - c * (kW / 2) - d * (kH / 2);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(a), t.matrix[0][1] = pixman_double_to_fixed(b);
    t.matrix[0][2] = pixman_double_to_fixed(tx);
    t.matrix[1][0] = pixman_double_to_fixed(c), t.matrix[1][1] = pixman_double_to_fixed(d);
    t.matrix[1][2] = pixman_double_to_fixed(ty);
    pixman_image_set_transform(picture, &t);
    pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(picture, PIXMAN_REPEAT_NONE);
  }
  PixmanAffineWork(const PixmanAffineWork&) = delete;
  PixmanAffineWork& operator=(const PixmanAffineWork&) = delete;
  ~PixmanAffineWork() {
    pixman_image_unref(picture);
    pixman_image_unref(frame);
  }
  void Step() {
    pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, frame, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::DoNotOptimize(frameStore.data());
    benchmark::ClobberMemory();
  }
};

void BM_RotateScaleSprite(benchmark::State& state) { bench::RunSteps<RotateScaleWork>(state); }
BENCHMARK(BM_RotateScaleSprite);

void BM_PixmanAffineNearest(benchmark::State& state) { bench::RunSteps<PixmanAffineWork>(state); }
BENCHMARK(BM_PixmanAffineNearest);

void BM_RotateScaleSpriteVsPixmanAffineNearest(benchmark::State& state) {
  bench::RunPairedSteps<RotateScaleWork, PixmanAffineWork>(state, 4);
}
BENCHMARK(BM_RotateScaleSpriteVsPixmanAffineNearest)->UseManualTime();

std::vector<unsigned char> MakeJpeg() {
  Surface s;
  ResizeSurface(s, kW, kH);
  FillPattern(s, 5);
  tjhandle h = tjInitCompress();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  tjCompress2(h, s.pixels.data(), kW, s.stride, kH, TJPF_BGR, &buf, &size, TJSAMP_420, 90, TJFLAG_BOTTOMUP);
  std::vector<unsigned char> out(buf, buf + size);
  tjFree(buf);
  tjDestroy(h);
  return out;
}

void BM_JpegLoad(benchmark::State& state) {
  const std::vector<unsigned char> jpeg = MakeJpeg();
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  for (auto _ : state) {
    Sprite sprite;
    DecodeJpeg(bytes, sprite.surface);
    benchmark::DoNotOptimize(sprite.surface.pixels.data());
  }
}
BENCHMARK(BM_JpegLoad);

void BM_TjDecompress(benchmark::State& state) {
  const std::vector<unsigned char> jpeg = MakeJpeg();
  std::vector<unsigned char> out(static_cast<size_t>(kW) * kH * 3);
  tjhandle h = tjInitDecompress();
  for (auto _ : state) {
    tjDecompress2(h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), out.data(), kW, kW * 3, kH, TJPF_BGR, 0);
    benchmark::DoNotOptimize(out.data());
  }
  tjDestroy(h);
}
BENCHMARK(BM_TjDecompress);

}  // namespace
}  // namespace talemill

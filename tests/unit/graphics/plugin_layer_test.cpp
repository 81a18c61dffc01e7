// The compositor's and the effects' side of layer and effect plug-ins, with recording stand-ins
// for the plug-in calls: where a "*n" slot draws, which numbers count, when Timer and Effect run.
#include "graphics/plugin_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/effects.h"
#include "graphics_test_util.h"

namespace talemill::test {
namespace {

struct Calls {
  std::vector<int> drawn;  // layers, in drawing order
  Rect drawRect;
  std::vector<int> ticked;
  bool tickChanges = false;
  int effects = 0;
  std::string effectImage;
  Rect effectRect;
  int effectDuration = -1;
};
Calls g_calls;  // the stand-ins below write here (plain function pointers carry no state)

const Bgr kLayerColour{1, 2, 3};

void RecordDraw(EngineState&, int layer, Surface& target, const Rect& r) {
  g_calls.drawn.push_back(layer);
  g_calls.drawRect = r;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) SetPixel(target, x, y, kLayerColour);
  }
}
bool RecordTick(EngineState&, int layer, int64_t) {
  g_calls.ticked.push_back(layer);
  return g_calls.tickChanges;
}
void RecordEffect(EngineState&, std::string_view image, const Rect& r, int duration) {
  ++g_calls.effects;
  g_calls.effectImage = std::string(image);
  g_calls.effectRect = r;
  g_calls.effectDuration = duration;
}

struct PluginFixture : GraphicsFixture {
  PluginFixture() {
    g_calls = Calls{};
    RegisterPluginGraphics(st, PluginGraphicsCalls{RecordDraw, RecordTick, RecordEffect});
  }
  void Show(int n, const std::string& tag) {
    SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
    slot.tag = tag;
    slot.visible = true;
  }
  void ShowPicture(int n, Bgr c) {
    SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
    slot.sprite = SolidSprite(64, 48, c);
    slot.tag = "test";
    slot.visible = true;
  }
};

TEST(PluginLayer, OnlyDecimalLayerNumbersZeroToThirtyOneCount) {
  const struct {
    const char* tag;
    int layer;
  } cases[] = {{"*0", 0}, {"*3", 3}, {"*31", 31}, {"*03", 3}, {"*32", -1}, {"*99", -1}, {"*", -1},
               {"*-1", -1}, {"*3x", -1}, {"* 3", -1}, {"*003", -1}, {"3", -1}, {"", -1}, {"*1000000000000", -1}};
  for (const auto& c : cases) EXPECT_EQ(LayerOfTag(c.tag), c.layer) << c.tag;
}

TEST(PluginLayer, ASlotDrawsItsLayerInItsPlaceOfTheOrder) {
  PluginFixture f;
  f.ShowPicture(30, Bgr{9, 9, 9});  // below the layer slot
  f.Show(20, "*5");
  f.Show(25, "*32");  // not a layer: nothing is called for it
  f.st.graphics.slots[21].tag = "*6";  // not visible
  const Rect r{4, 5, 10, 12};
  Compose(f.st, &r);
  EXPECT_EQ(g_calls.drawn, std::vector<int>{5});
  EXPECT_EQ(g_calls.drawRect.left, 4);
  EXPECT_EQ(g_calls.drawRect.bottom, 12);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 6, 6), kLayerColour);  // the layer lies on sprite 30

  f.ShowPicture(10, Bgr{7, 7, 7});  // above it: covers what the layer drew
  Compose(f.st, &r);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 6, 6), (Bgr{7, 7, 7}));
}

TEST(PluginLayer, WithoutPlugInsALayerSlotDrawsNothing) {
  GraphicsFixture f;
  SpriteSlot& slot = f.st.graphics.slots[20];
  slot.tag = "*0";
  slot.visible = true;
  FillSurface(f.st.graphics.background.surface, 0x102030);
  Compose(f.st, nullptr);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 0, 0), (Bgr{0x30, 0x20, 0x10}));
}

TEST(PluginLayer, TheTickAsksShownLayersAndShowsTheWholeScreenWhenOneChanged) {
  PluginFixture f;
  f.Show(3, "*2");
  f.Show(4, "*40");
  f.st.graphics.slots[5].tag = "*7";  // not visible
  AdvanceAnimations(f.st);
  EXPECT_EQ(g_calls.ticked, std::vector<int>{2});
  EXPECT_TRUE(g_calls.drawn.empty());  // nothing changed, nothing composed

  g_calls.tickChanges = true;
  const int presents = f.clock.presents;
  AdvanceAnimations(f.st);
  EXPECT_EQ(g_calls.drawn, std::vector<int>{2});
  EXPECT_EQ(g_calls.drawRect.right, 63);
  EXPECT_EQ(g_calls.drawRect.bottom, 47);
  EXPECT_GT(f.clock.presents, presents);
  EXPECT_TRUE(f.st.graphics.dirty.IsZero());
}

TEST(PluginLayer, EffectNinetyNineCallsThePlugInWithTheShortenedDurationThenShowsThePicture) {
  const struct {
    int speed;
    bool cut;
    bool skip;
    int calls;
    int duration;
  } cases[] = {
      {0, false, false, 1, 800}, {1, false, false, 1, 400}, {0, false, true, 1, 100}, {1, false, true, 1, 50},
      {2, false, false, 0, -1},  // the instant speed: shown at once
      {0, true, true, 0, -1},    // cut while skipping: shown at once
      {0, true, false, 1, 800},
  };
  for (const auto& c : cases) {
    PluginFixture f;
    f.st.graphics.effectSpeed = c.speed;
    f.st.graphics.effectCut = c.cut;
    if (c.skip) f.st.graphics.textLayer.skipping = [](EngineState&) { return true; };
    FillSurface(f.st.graphics.composition.surface, 0x445566);
    f.st.graphics.dirty = Rect{1, 1, 2, 2};
    const Rect r{-5, 10, 100, 20};
    RunEffect(f.st, 99, 800, "fx.dll/p", &r);
    EXPECT_EQ(g_calls.effects, c.calls) << c.speed << c.cut << c.skip;
    EXPECT_EQ(g_calls.effectDuration, c.duration) << c.speed << c.cut << c.skip;
    if (c.calls) {
      EXPECT_EQ(g_calls.effectImage, "fx.dll/p");
      EXPECT_EQ(g_calls.effectRect.left, 0);  // cut to the screen
      EXPECT_EQ(g_calls.effectRect.right, 63);
      EXPECT_EQ(g_calls.effectRect.top, 10);
    }
    EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 5, 15), (Bgr{0x66, 0x55, 0x44}));
    EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 5, 5), (Bgr{0, 0, 0}));  // outside the rectangle
    EXPECT_TRUE(f.st.graphics.dirty.IsZero());
  }
}

}  // namespace
}  // namespace talemill::test

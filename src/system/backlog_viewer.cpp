/*
 * Shows backlog pages over the text window and lets the player turn them until leaving.
 * ViewBacklog runs its own message loop and turns wheel, keys and clicks into page steps, while a
 * change of hover only redraws. The page number, hover and drawn button rectangles live in a View
 * for one visit; pictures, sprite numbers and colour stay in st.system.backlogViewer. Drawing the
 * buttons also refreshes what ButtonAt tests, so a page must be shown before clicks are looked up.
 */
#include "system/backlog_viewer.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/graphics.h"
#include "graphics/loader.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "text/backlog.h"
#include "text/glyph.h"
#include "text/text_window.h"

namespace talemill {

namespace {

using platform::Key;

// Keys are polled as held rather than taken from messages, so this limits a held key to eight
// pages a second.
constexpr int kKeyRepeatMs = 125;
// The values double as the step given to Turn: page numbers grow with age, so older is +1.
enum Button { kNone = 0, kOlder = 1, kNewer = -1 };

bool EndRequested(const EngineState& st) {
  return IsWorkPending(st, PendingWork::Reset) || st.shell.ShutdownInProgress || st.shell.RestartRequested;
}

bool Held(EngineState& st, Key k) { return st.platform && st.platform->KeyHeld(k); }

struct View {
  int page = 1;
  int hovered = kNone;
  bool hasOlder = false, hasNewer = false;
  TextRect olderRect, newerRect;  // the drawn buttons (empty in sprite mode or without pictures)
};

void LoadButtons(EngineState& st) {
  BacklogViewerState& v = st.system.backlogViewer;
  if (v.buttonsLoaded) return;
  // Set before the loading and whatever its result, so a picture that cannot be loaded is not
  // tried again on each visit.
  v.buttonsLoaded = true;
  for (size_t i = 0; i < v.buttons.size(); ++i) LoadSpriteImageQuiet(st, v.buttons[i], v.buttonTags[i]);
}

TextRect SpriteRect(const EngineState& st, int n) {
  const SpriteSlot* slot = UsedSpriteSlot(st, n);
  // An unused sprite gives an empty rectangle, which Inside rejects, so it cannot be clicked.
  if (!slot) return {};
  return {slot->x, slot->y, slot->x + slot->sprite.VisibleWidth(), slot->y + slot->sprite.Height()};
}

// Right and bottom are exclusive: a button 10 wide at x 100 covers 100 to 109.
bool Inside(const TextRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Where the viewer puts the next cell of a page.
struct PageLayout {
  int line = 0, column = 0;
  int x = 0, y = 0;
};

void PlaceCell(const EngineState& st, PageLayout& at) {
  const TextWindow& w = st.text.window;
  const bool vertical = st.text.vertical;
  // Wrapping waits for the next cell. With 20 columns, the 20th cell leaves column at 20, and a
  // line feed then moves down just one line; wrapping at once would add an empty line.
  if (at.column >= std::max(1, vertical ? w.rows : w.columns)) ++at.line, at.column = 0;
  at.x = vertical ? w.originX + (w.columns - at.line - 1) * w.xStep : w.originX + at.column * w.xStep;
  at.y = vertical ? w.originY + at.column * w.yStep : w.originY + at.line * w.yStep;
  ++at.column;
}

void DrawCell(EngineState& st, const GlyphRequest& req, int x, int y) {
  const TextRect cell{x, y, x + req.width, y + req.height};
  // Cells wholly outside the window are skipped, so a page too long for it is cut off, not
  // scrolled.
  if (Intersect(cell, WindowRect(st)).Empty()) return;
  BlendScreenGlyph(st, req, x, y, st.system.backlogViewer.colour);
}

// A ruby reading over the base cells from `first` to `last`: its characters spread evenly,
// above the base (beside it in vertical text), in the ruby size.
void DrawReading(EngineState& st, std::string_view reading, const PageLayout& first, const PageLayout& last) {
  const TextState& t = st.text;
  // A size of -1 means half the window's glyph, so a 24-pixel glyph gets 12-pixel ruby.
  const int width = t.rubyWidth == -1 ? t.window.glyphWidth / 2 : t.rubyWidth;
  const int height = t.rubyHeight == -1 ? t.window.glyphHeight / 2 : t.rubyHeight;
  int count = 0;
  for (size_t i = 0; i < reading.size(); i += SjisCharLen(reading, i)) ++count;
  if (count == 0) return;
  const int face = t.rubyFace.empty() ? FaceIdFor(st, t.pageFace) : FaceIdFor(st, t.rubyFace);
  // The span runs from the first base cell's start to the last one's end. Three 24-wide cells at x
  // 0, 26 and 52 give 76; four reading characters then get a step of 19, and 12-wide ruby is
  // centred 3 pixels into each, at 3, 22, 41 and 60.
  const int span = t.vertical ? last.y + t.window.glyphHeight - first.y : last.x + t.window.glyphWidth - first.x;
  const int step = std::max(1, span / count);
  int k = 0;
  for (size_t i = 0; i < reading.size(); i += SjisCharLen(reading, i), ++k) {
    GlyphRequest req = WindowGlyphRequest(st, face, static_cast<unsigned char>(reading[i]),
                                          i + 1 < reading.size() ? static_cast<unsigned char>(reading[i + 1]) : 0);
    // A one-byte character must not take along the next byte, which the loop visits as a character
    // of its own.
    if (!IsSjisLead(req.first)) req.second = 0;
    req.width = width, req.height = height, req.bold = true;
    const int x = t.vertical ? first.x + t.window.glyphWidth : first.x + k * step + std::max(0, step - width) / 2;
    const int y = t.vertical ? first.y + k * step + std::max(0, step - height) / 2 : first.y - height;
    DrawCell(st, req, x, y);
  }
}

// Page text, laid out as the window lays out text: a line feed or `\` starts a new line, every
// other byte makes a cell with the byte after it, a full line goes on on the next one; with ruby
// on, "(base/reading)" shows the reading over the base.
void DrawPageText(EngineState& st, const std::string& text) {
  const int face = FaceIdFor(st, st.text.pageFace);
  const bool ruby = st.text.rubyOn || st.text.rubyAlways;
  PageLayout at;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\\') {
      ++at.line, at.column = 0, ++i;
      continue;
    }
    const size_t slash = ruby && c == '(' ? text.find('/', i) : std::string::npos;
    const size_t close = slash == std::string::npos ? std::string::npos : text.find(')', slash);
    // A group counts only when its `)` comes before the next line feed; with no line feed left,
    // find gives npos, which is larger than any position. Otherwise the `(` is laid out as plain
    // text.
    if (close != std::string::npos && text.find('\n', i) > close) {
      PageLayout first, last;
      bool any = false;
      for (size_t j = i + 1; j < slash; j += SjisCharLen(text, j)) {
        // Stops at the slash, so a lead byte just before it does not swallow the separator.
        const unsigned char b = j + 1 < slash ? static_cast<unsigned char>(text[j + 1]) : 0;
        PlaceCell(st, at);
        DrawCell(st, WindowGlyphRequest(st, face, static_cast<unsigned char>(text[j]), IsSjisLead(static_cast<unsigned char>(text[j])) ? b : 0), at.x, at.y);
        if (!any) first = at;
        last = at, any = true;
      }
      if (any) DrawReading(st, std::string_view(text).substr(slash + 1, close - slash - 1), first, last);
      // Jumps past the `)`, or the reading would be laid out again as page text.
      i = close + 1;
      continue;
    }
    const unsigned char second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    i += second ? 2 : 1;
    PlaceCell(st, at);
    DrawCell(st, WindowGlyphRequest(st, face, c, second), at.x, at.y);
  }
}

void DrawButtons(EngineState& st, View& view) {
  BacklogViewerState& v = st.system.backlogViewer;
  // Page 1 is the newest. With three pages, page 1 offers only older, page 2 both and page 3 only
  // newer.
  view.hasOlder = view.page < BacklogPageCount(st);
  view.hasNewer = view.page >= 2;
  // Emptied first, so a button without a picture does not keep the rectangle of an earlier
  // drawing.
  view.olderRect = view.newerRect = TextRect{};
  if (v.spriteMode) {
    SetSpriteVisible(st, v.olderSprite, view.hasOlder);
    SetSpriteVisible(st, v.newerSprite, view.hasNewer);
    if (view.hasOlder) ShowSpriteCell(st, v.olderSprite, view.hovered == kOlder ? 1 : 0);
    if (view.hasNewer) ShowSpriteCell(st, v.newerSprite, view.hovered == kNewer ? 1 : 0);
    return;
  }
  const TextRect window = WindowRect(st);
  Surface& screen = TextScreen(st);
  auto draw = [&](Sprite& picture, int x, int y, TextRect& rect) {
    if (!picture.HasSurface()) return;
    DrawSprite(st, picture, screen, nullptr, x, y);
    rect = {x, y, x + picture.VisibleWidth(), y + picture.Height()};
  };
  if (view.hasOlder) {
    Sprite& p = v.buttons[view.hovered == kOlder ? 0 : 1];
    draw(p, window.right - p.VisibleWidth(), window.top, view.olderRect);
  }
  if (view.hasNewer) {
    Sprite& p = v.buttons[view.hovered == kNewer ? 2 : 3];
    draw(p, window.right - p.VisibleWidth(), window.bottom - p.Height(), view.newerRect);
  }
}

// The window area again without the game's text, then page n and its buttons over it.
void ShowPage(EngineState& st, View& view, bool throughEffect) {
  const TextRect area = Enlarged(WindowRect(st), 2);
  // Comes before the text, which is blended onto the screen; without it the new page would lie
  // over the old one.
  ShowScreenRect(st, area, throughEffect);
  DrawPageText(st, BacklogPage(st, view.page));
  DrawButtons(st, view);
  if (st.system.backlogViewer.spriteMode) ShowScreenRect(st, {0, 0, st.ScreenWidth, st.ScreenHeight}, false);
  PresentRect(st, area);
}

int ButtonAt(const EngineState& st, const View& view, int x, int y) {
  const BacklogViewerState& v = st.system.backlogViewer;
  // Sprites are looked up at their present place, while pictures use the rectangle of their last
  // drawing. The hasOlder and hasNewer tests are still needed, since a hidden sprite keeps its
  // slot and thus its rectangle.
  const TextRect older = v.spriteMode ? SpriteRect(st, v.olderSprite) : view.olderRect;
  const TextRect newer = v.spriteMode ? SpriteRect(st, v.newerSprite) : view.newerRect;
  if (view.hasOlder && Inside(older, x, y)) return kOlder;
  if (view.hasNewer && Inside(newer, x, y)) return kNewer;
  return kNone;
}

// One page older (+1) or newer (-1); nothing past the ends.
void Turn(EngineState& st, View& view, int step) {
  const int next = view.page + step;
  // Leaves before the cue, so trying to go past either end is silent and draws nothing.
  if (next < 1 || next > BacklogPageCount(st)) return;
  view.page = next;
  PlaySoundCue(st, st.sound.lookbackVoice);
  ShowPage(st, view, false);
}

void Leave(EngineState& st) {
  const BacklogViewerState& v = st.system.backlogViewer;
  SetBacklogViewing(st, false);
  if (v.spriteMode) {
    SetSpriteVisible(st, v.olderSprite, false);
    SetSpriteVisible(st, v.newerSprite, false);
  }
  EraseTextWindowNow(st);  // when the erase mode asks for it
  BringUpTextWindow(st);
  ShowScreenRect(st, {0, 0, st.ScreenWidth, st.ScreenHeight}, true);
  // The click that closed the viewer must not also act on the game behind it.
  st.input.leftClick = st.input.rightClick = false;
}

}  // namespace

// False means the viewer did not open and the screen was left alone; true means a visit took place
// and Leave has run.
bool ViewBacklog(EngineState& st) {
  if (BacklogPageCount(st) == 0) {
    PlaySoundCue(st, st.sound.menuSelectVoice[4]);  // the slot-refused cue
    return false;
  }
  // Without a platform there is no clock or keyboard for the loop, and without the pump hook no
  // messages would arrive to end it.
  if (EndRequested(st) || !st.platform || !st.hooks.pump) return false;
  LoadButtons(st);
  SetBacklogViewing(st, true);
  SetTextWindowInComposition(st, true);
  View view;
  ShowPage(st, view, true);
  InputState& in = st.input;
  // Drops the click that may have opened the viewer; the loop would take it as a click beside the
  // buttons and close at once.
  in.leftClick = in.rightClick = false;
  uint64_t lastKeyStep = 0;
  while (!EndRequested(st)) {
    const bool handled = PumpOneMessage(st, PumpVariant::B) != 0;
    if (handled && in.lastMessage == LastMessage::Wheel) {
      if (in.wheelDelta > 0) {
        Turn(st, view, +1);
      } else if (view.page == 1) {
        break;  // back past the newest page: the present again
      } else {
        Turn(st, view, -1);
      }
    }
    if (handled && in.lastMessage == LastMessage::MouseMove) {
      const int now = ButtonAt(st, view, in.mouseX, in.mouseY);
      // Redraws only when the pointer enters or leaves a button, not on each mouse move.
      if (now != view.hovered) {
        view.hovered = now;
        ShowPage(st, view, false);
      }
    }
    const uint64_t t = st.platform->NowMs();
    const int keyStep = Held(st, Key::PageUp) || Held(st, Key::Up)       ? +1
                        : Held(st, Key::PageDown) || Held(st, Key::Down) ? -1
                                                                          : 0;
    if (keyStep != 0 && t - lastKeyStep >= kKeyRepeatMs) {
      lastKeyStep = t;
      Turn(st, view, keyStep);
    }
    if (in.leftClick) {
      // Cleared before it is acted on, so one click turns one page.
      in.leftClick = false;
      const int button = ButtonAt(st, view, in.clickX, in.clickY);
      if (button == kNone) break;
      Turn(st, view, button);
    }
    // Escape is waited out until released, or the same press could be seen again by whoever polls
    // the key next. A reset or shutdown ends that wait too.
    if (in.rightClick || Held(st, Key::Escape)) {
      while (Held(st, Key::Escape) && !EndRequested(st)) PumpOneMessage(st, PumpVariant::A);
      break;
    }
    // This loop holds up the caller, so it has to keep the animations moving itself.
    AdvanceAnimations(st);
  }
  // Each way out of the loop, a reset or shutdown included, passes here, so viewing mode does not
  // stay on.
  Leave(st);
  return true;
}

// Replaces the whole record, so colour, pictures, sprite numbers and sprite mode set by the script
// go together.
void ResetBacklogViewer(EngineState& st) { st.system.backlogViewer = BacklogViewerState{}; }

}  // namespace talemill

/*
 * Holds the game at a click wait or a timed wait while messages are pumped and animations keep
 * moving, and keeps the text modes that decide when such a wait ends. ClickWait reads the cursor
 * kind its caller left in the text state, saves the pixels under the cursor, animates it, and sets
 * the kind back to 0 on every return. The backlog viewer, the right-click action and the
 * save-point stop are reached through function pointers registered here. Those handlers report
 * back through their return value and through flags in the text state, which WaitAborted gathers.
 */
#include "text/click_wait.h"

#include <algorithm>

#include "core/engine_state.h"
#include "graphics/compose.h"
#include "core/pending_work.h"
#include "graphics/blend.h"
#include "graphics/loader.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "text/text_window.h"

namespace talemill {

namespace {

using platform::Key;

// No wait may outlive the machinery that ends it: without a pump or a clock a wait returns.
bool CanWait(const EngineState& st) { return st.platform != nullptr && st.hooks.pump != nullptr; }

uint64_t Now(EngineState& st) { return st.platform->NowMs(); }

// Checks the platform itself because SkipKeyHeld is also callable from outside a wait, where
// CanWait has not been asked.
bool KeyIsHeld(EngineState& st, Key k) { return st.platform && st.platform->KeyHeld(k); }

// A click or a key made before the wait (to finish the typing) is not taken as ending it.
void DropEarlierClicks(EngineState& st) {
  st.platform->DropQueuedInput(platform::kQueuedLeftRelease | platform::kQueuedCharacters);
}

// Covers only a reset or the end of the run. A jump or a loaded game is added by WaitAborted,
// which ClickWait asks after the right-click action.
bool EndRequested(const EngineState& st) {
  return IsWorkPending(st, PendingWork::Reset) || st.shell.ShutdownInProgress || st.shell.RestartRequested;
}

// Cursor picture of the running wait, loaded on first use. A missing picture shows nothing.
struct CursorPicture {
  bool shown = false;
  Sprite* sprite = nullptr;
  int cellWidth = 0, height = 0;
};

// Kind 1 uses cursors[0] and kind 2 cursors[1]; kind 0 has no picture. The returned pointer refers
// into the text state, so the picture is not copied.
CursorPicture CursorOf(EngineState& st) {
  CursorPicture c;
  TextState& t = st.text;
  if (t.cursorKind == 0 || !st.graphics.surfacesReady) return c;
  WaitCursor& slot = t.cursors[static_cast<size_t>(t.cursorKind - 1)];
  if (slot.sprite.tag != slot.tag) {
    LoadSpriteImageQuiet(st, slot.sprite, slot.tag);  // the engine's own default cursors may be absent
    // Set even when loading failed, so a missing picture is not looked for again at every wait,
    // only after the slot's tag changes.
    slot.sprite.tag = slot.tag;
  }
  c.sprite = &slot.sprite;
  c.cellWidth = slot.sprite.VisibleWidth();
  c.height = slot.sprite.Height();
  c.shown = slot.sprite.HasSurface() && c.cellWidth > 0 && c.height > 0;
  return c;
}

// One pixel wider and taller than the cell: a 24x24 cell at (100, 50) gives {100, 50, 125, 75},
// with right and bottom exclusive.
TextRect CursorRect(const EngineState& st, const CursorPicture& c) {
  return {st.text.cursorX, st.text.cursorY, st.text.cursorX + c.cellWidth + 1, st.text.cursorY + c.height + 1};
}

// Keeps only the part that lies on the screen. With a 640-pixel screen, a cursor at x 630 and a
// 24-pixel cell, 10 columns are saved. The clipped corner is stored apart from cursorX and cursorY
// because RestoreUnderCursor must copy back to exactly that place.
void SaveUnderCursor(EngineState& st, const CursorPicture& c) {
  Surface& screen = TextScreen(st);
  const TextRect r = Intersect(CursorRect(st, c), {0, 0, screen.width, screen.height});
  TextState& t = st.text;
  t.cursorBackX = r.left, t.cursorBackY = r.top;
  ResizeSurface(t.cursorBackground, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top), 24);
  for (int y = 0; y < t.cursorBackground.height; ++y) {
    std::copy_n(screen.Row(r.top + y) + 3 * r.left, 3 * t.cursorBackground.width, t.cursorBackground.Row(y));
  }
}

void RestoreUnderCursor(EngineState& st) {
  Surface& screen = TextScreen(st);
  TextState& t = st.text;
  for (int y = 0; y < t.cursorBackground.height; ++y) {
    std::copy_n(t.cursorBackground.Row(y), 3 * t.cursorBackground.width, screen.Row(t.cursorBackY + y) + 3 * t.cursorBackX);
  }
  PresentRect(st, {t.cursorBackX, t.cursorBackY, t.cursorBackX + t.cursorBackground.width,
                   t.cursorBackY + t.cursorBackground.height});
}

// One step of the cursor's cell animation; a one-cell picture is never drawn by the wait.
void AnimateCursor(EngineState& st, const CursorPicture& c) {
  TextState& t = st.text;
  if (!c.shown || c.sprite->cellCount <= 1) return;
  const uint64_t now = Now(st);
  const int delay = c.sprite->cellDelay == kDelayList && !c.sprite->cellDelays.empty()
                        ? c.sprite->cellDelays[static_cast<size_t>(std::clamp(t.cursorCell, 0, static_cast<int>(c.sprite->cellDelays.size()) - 1))]
                        : c.sprite->cellDelay;
  // The delay must be exceeded, not just reached. For a sprite with a delay list, the delay is
  // that of the cell now current, the index being clamped to the list.
  if (MsBetween(t.cursorStepAt, now) <= static_cast<uint32_t>(std::max(0, delay))) return;
  int cell = t.cursorCell + t.cursorDir;
  if (cell < 0 || cell >= c.sprite->cellCount) {
    // Returns without touching cursorStepAt, so the cursor rests on its last cell for the
    // remainder of the wait.
    if (c.sprite->loopMode == LoopMode::StopAtEnd || c.sprite->loopMode == LoopMode::None) return;
    // Turns round without repeating the end cell: with 4 cells, the step from 3 to 4 becomes 2,
    // and the one from 0 to -1 becomes 1.
    if (c.sprite->loopMode == LoopMode::PingPong) {
      t.cursorDir = -t.cursorDir;
      cell = t.cursorCell + t.cursorDir;
    } else {
      cell = 0;
    }
  }
  t.cursorCell = std::clamp(cell, 0, c.sprite->cellCount - 1);
  // The saved background goes back before each cell is drawn, otherwise the previous cell would
  // show through wherever the new one is transparent.
  RestoreUnderCursor(st);
  Surface& screen = TextScreen(st);
  c.sprite->cell = t.cursorCell;
  DrawSprite(st, *c.sprite, screen, nullptr, t.cursorX, t.cursorY);
  PresentRect(st, CursorRect(st, c));
  t.cursorStepAt = now;
}

// A time of 0 or more is a fixed delay in milliseconds; a negative one is a rate per character, so
// -50 with 20 characters gives 1000 ms. A playing voice holds the wait open but does not restart
// the count, so a voice longer than the delay lets the wait end as soon as it stops.
bool AutoModeDue(EngineState& st, uint64_t t0) {
  const TextState& t = st.text;
  if (!t.autoMode || IsVoicePlaying(st)) return false;
  const int64_t elapsed = MsBetween(t0, Now(st));
  if (t.autoModeTime >= 0) return elapsed >= t.autoModeTime;
  return elapsed >= static_cast<int64_t>(-static_cast<int64_t>(t.autoModeTime)) * t.statementChars;
}

}  // namespace

bool SkipKeyHeld(EngineState& st) {
  const bool ctrl = KeyIsHeld(st, Key::LCtrl) || KeyIsHeld(st, Key::RCtrl);
  if (!st.script.options.ctrlAlt) return ctrl;
  return ctrl && (KeyIsHeld(st, Key::LAlt) || KeyIsHeld(st, Key::RAlt));
}

bool WaitAborted(const EngineState& st) {
  return st.text.jumped || st.text.resetRequested || st.text.gameLoaded || EndRequested(st);
}

void ClickWait(EngineState& st) {
  TextState& t = st.text;
  InputState& in = st.input;
  // Cleared at the start, not at the end, so that callers can still ask WaitJumped after the wait
  // has returned.
  t.jumped = false;
  FlushTyped(st);
  if (!CanWait(st)) {
    t.cursorKind = 0;
    return;
  }
  // A click made before the wait (to finish the typing) does not also end it.
  PumpOneMessage(st, PumpVariant::B);
  // The pumped message may have set a click flag and more may be queued, so the queue is emptied
  // first and the flags cleared after it.
  DropEarlierClicks(st);
  in.leftClick = in.rightClick = false;
  // Skipping returns before any cursor is saved or click voice played. With autoClick on, skip and
  // clicks are ignored here and in the loop, and the time decides.
  if (!t.autoClick && (SkipKeyHeld(st) || t.skipMode)) {
    t.cursorKind = 0;
    return;
  }
  const CursorPicture cursor = CursorOf(st);
  if (cursor.shown) {
    SaveUnderCursor(st, cursor);
    t.cursorCell = 0;
    t.cursorDir = 1;
    // The first delay is therefore measured from clock value 0, not from the start of the wait.
    t.cursorStepAt = 0;
  }
  const uint64_t t0 = Now(st);
  bool waiting = !EndRequested(st);
  bool filesWritten = false;
  while (waiting) {
    // A reader who pauses a second has the read history, the globals and the settings on disk.
    if (!filesWritten && MsBetween(t0, Now(st)) > 1000) {
      filesWritten = true;
      if (st.hooks.writePersistentFiles) st.hooks.writePersistentFiles(st);
    }
    if (AutoModeDue(st, t0)) break;
    if (t.autoClick && MsBetween(t0, Now(st)) >= static_cast<uint32_t>(std::max(0, t.autoClickTime))) break;
    const bool handled = PumpOneMessage(st, PumpVariant::B) != 0;
    if (!t.autoClick) {
      if (in.leftClick || SkipKeyHeld(st)) {
        if (in.leftClick) CutWaveVoice(st);
        in.leftClick = false;
        break;
      }
      if (t.skipMode) break;
    }
    // Only a text wait (one with a cursor) hands the right click to the system menu; `click` ignores it.
    if (t.cursorKind != 0 && !t.autoClick && (in.rightClick || KeyIsHeld(st, Key::Escape))) {
      in.rightClick = false;
      // The system menu's action; when it took the game elsewhere the wait is over.
      const bool tookOver = RunRightClickAction(st);
      while (KeyIsHeld(st, Key::Escape) && !EndRequested(st)) PumpOneMessage(st, PumpVariant::A);
      // Escape was waited out above because its held state would open the menu again on the next
      // pass. Clicks left over from the action are dropped so that they do not end this wait.
      in.leftClick = in.rightClick = false;
      // WaitAborted also catches an action that returned false but left a jump, reset or load flag
      // set.
      if (tookOver || WaitAborted(st)) waiting = false;
      if (!waiting) break;
    }
    // The wheel turned away from the reader pages back through the backlog.
    if (t.cursorKind != 0 && handled && in.lastMessage == LastMessage::Wheel && in.wheelDelta > 0) {
      ViewBacklogFromWait(st);
    }
    AdvanceAnimations(st);
    AnimateCursor(st, cursor);
    if (EndRequested(st)) waiting = false;
  }
  // A click, skip, auto mode or elapsed autoClick time leaves by break with `waiting` still true
  // and gets the normal ending below. A wait that was taken over stops here, since restoring would
  // paint pixels saved before the takeover onto the new screen.
  if (!waiting) {
    t.cursorKind = 0;
    return;
  }
  // The click voice: the page voice after a page wait, else the line voice (not in skip mode).
  if (!t.skipMode) PlaySoundCue(st, st.sound.clickVoice[t.cursorKind == 2 ? 1 : 0]);
  if (t.cursorKind != 0 && cursor.shown) RestoreUnderCursor(st);
  // Cleared last because the choice of voice and the restore above still read it.
  t.cursorKind = 0;
}

// Returns at once for a time of 0 or less. The click, the skip key and skip mode cut it short only
// when `clickable` is set; a reset or shutdown does so in either case.
void TimedWait(EngineState& st, int ms, bool clickable) {
  FlushTyped(st);
  if (!CanWait(st) || ms <= 0) return;
  DropEarlierClicks(st);
  const uint64_t start = Now(st);
  bool enterNoted = false;
  while (MsBetween(start, Now(st)) < static_cast<uint32_t>(ms)) {
    if (EndRequested(st)) return;
    if (PumpOneMessage(st, PumpVariant::A)) {
      if (clickable && st.input.lastMessage == LastMessage::LeftUp) return;
      if (clickable && SkipKeyHeld(st)) return;
      const bool enter = KeyIsHeld(st, Key::Return);
      if (enter) enterNoted = true;
      // Return ends the wait on release, after it was seen held during this wait, whether or not
      // `clickable` is set.
      if (!enter && enterNoted) return;
    }
    if (st.text.skipMode && clickable) return;
    AdvanceAnimations(st);
  }
}

void ClearJumped(EngineState& st) { st.text.jumped = false; }
// Lets a handler that moved the script elsewhere end the running ClickWait, through WaitAborted.
void NoteWaitJumped(EngineState& st) { st.text.jumped = true; }
bool WaitJumped(const EngineState& st) { return st.text.jumped; }
bool GameWasLoaded(const EngineState& st) { return st.text.gameLoaded; }
void ClearGameLoaded(EngineState& st) { st.text.gameLoaded = false; }
void SetLastWaitKind(EngineState& st, int kind) { st.text.lastWaitKind = kind; }

bool TextSkipOrAutoOn(const EngineState& st) { return st.text.skipMode || st.text.autoMode; }
int TextSpeedIndex(const EngineState& st) { return st.text.speedMenuIndex; }
void SetTextSpeedIndex(EngineState& st, int index) { st.text.speedMenuIndex = index; }
bool TextPageAtATime(const EngineState& st) { return st.text.pageAtATime; }
void SetTextPageAtATime(EngineState& st, bool on) { st.text.pageAtATime = on; }
void MarkTextSpeedItemAdded(EngineState& st) { st.text.speedMenuAdded = true; }
// Negative values are accepted and mean milliseconds per character, as AutoModeDue reads them.
void SetTextAutoModeTime(EngineState& st, int ms) { st.text.autoModeTime = ms; }

void RegisterBacklogViewer(EngineState& st, bool (*view)(EngineState&)) { st.text.waitCalls.viewBacklog = view; }

void RegisterSavePointStop(EngineState& st, void (*stop)(EngineState&)) { st.text.waitCalls.stopSavePoints = stop; }

void RunSavePointStop(EngineState& st) {
  if (st.text.waitCalls.stopSavePoints) st.text.waitCalls.stopSavePoints(st);
}

void RegisterRightClickAction(EngineState& st, bool (*action)(EngineState&)) {
  st.text.waitCalls.rightClickAction = action;
}

bool ViewBacklogFromWait(EngineState& st) {
  return st.text.waitCalls.viewBacklog && st.text.waitCalls.viewBacklog(st);
}

// False when no action is registered, which ClickWait takes as the game having stayed where it
// was.
bool RunRightClickAction(EngineState& st) {
  return st.text.waitCalls.rightClickAction && st.text.waitCalls.rightClickAction(st);
}

// Changes the current page as well as the next one, so the new face does not wait for a page
// change.
void SetTextFace(EngineState& st, const std::string& face) {
  st.text.nextPageFace = face;
  st.text.pageFace = face;
}
void SetTextSkipMode(EngineState& st, bool on) { st.text.skipMode = on; }
void SetTextAutoMode(EngineState& st, bool on) { st.text.autoMode = on; }
bool TextSkipMode(const EngineState& st) { return st.text.skipMode; }
bool TextAutoMode(const EngineState& st) { return st.text.autoMode; }
bool TextAutoClickActive(const EngineState& st) { return st.text.autoClick; }

}  // namespace talemill

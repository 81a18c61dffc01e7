// The window procedure: turns each platform event into the input record the wait loops read
// (click flags, positions, the last message), or acts on it (close, menu commands, the timer).
#include <array>

#include "core/engine_state.h"
#include "core/exit.h"
#include "input/buttons.h"
#include "input/traps.h"
#include "platform/cp932.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/menu_links.h"
#include "script/debug_trace.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

using platform::Event;
using platform::EventType;
using platform::Key;
using platform::MouseButton;

// Turns skip and auto mode off; true when one of them was on.
bool StopSkipAndAuto(EngineState& st) {
  if (!TextSkipOrAutoOn(st)) return false;
  SetTextSkipMode(st, false);
  SetTextAutoMode(st, false);
  return true;
}

void StorePosition(InputState& in, const Event& ev) {
  in.lastInputValue = ev.x;
  in.clickX = ev.x;
  in.clickY = ev.y;
  in.mouseX = ev.x;
  in.mouseY = ev.y;
}

void OnMouseMove(EngineState& st, const Event& ev) {
  st.input.lastMessage = LastMessage::MouseMove;
  st.input.mouseX = ev.x;
  st.input.mouseY = ev.y;
  st.input.lastInputValue = ev.x;
  // Full screen: the menu bar shows while the mouse is in the top 20 pixels.
  if (!st.shell.menu.removed) MenuOnMouseMove(st, ev.y);
}

void OnMouseDown(EngineState& st, const Event& ev) {
  if (ev.button == MouseButton::Middle) return;
  st.input.lastMessage = ev.button == MouseButton::Left ? LastMessage::LeftDown : LastMessage::RightDown;
  StorePosition(st.input, ev);
}

void OnMouseUp(EngineState& st, const Event& ev) {
  if (ev.button == MouseButton::Middle) return;
  if (ev.button == MouseButton::Left) {
    st.input.lastMessage = LastMessage::LeftUp;
    // While skip or auto mode is on, a click only turns them off.
    if (StopSkipAndAuto(st)) return;
    st.input.leftClick = true;
    NoteButtonReleaseForTrapValue(st, true);
    StorePosition(st.input, ev);
  } else {
    st.input.lastMessage = LastMessage::RightUp;
    if (StopSkipAndAuto(st)) return;
    st.input.rightClick = true;
    NoteButtonReleaseForTrapValue(st, false);
  }
}

void OnWheel(EngineState& st, const Event& ev) {
  st.input.lastMessage = LastMessage::Wheel;
  st.input.lastInputValue = ev.wheel;
  st.input.wheelDelta = ev.wheel;
}

// A typed character (Shift-JIS code: one byte, or lead byte * 256 + trail byte).
void OnCharacter(EngineState& st, int code) {
  st.input.lastMessage = LastMessage::Char;
  st.input.lastInputValue = code;
  SetTextSkipMode(st, false);
  if (code == 'n') PostMenuCommand(st, kCmdSkip);  // skip to the next choice
  // 'd' opens the debug window when the script came from plain text files.
  if (code == 'd' && st.ScriptIsPlainText) OpenDebugWindow(st);
}

void OnKeyDown(EngineState& st, const Event& ev) {
  st.input.lastMessage = LastMessage::KeyDown;
  // The accelerator: Alt+Enter is the menu command that switches full screen, not a click;
  // held down, it switches once.
  if (ev.key == Key::Return && (st.platform->KeyHeld(Key::LAlt) || st.platform->KeyHeld(Key::RAlt))) {
    if (!ev.repeat) RunMenuCommand(st, kCmdToggleFullScreen);
    return;
  }
  // Space and Enter act as a left click (unless the script asked for Enter itself: getenter).
  if (ev.key == Key::Space || ev.key == Key::Return) {
    OnCharacter(st, ev.key == Key::Space ? ' ' : '\r');
    if (ev.key == Key::Space || !ScriptReadsEnter(st)) st.input.leftClick = true;
  }
}

void OnKeyUp(EngineState& st, const Event& ev) {
  st.input.lastMessage = LastMessage::KeyUp;
  // Releasing Alt in full screen brings back a hidden menu bar.
  if ((ev.key == Key::LAlt || ev.key == Key::RAlt) && !st.shell.menu.removed) MenuOnAltReleased(st);
}

void OnText(EngineState& st, const Event& ev) {
  // Space arrives as a key too and clicks there; here it only counts as a character.
  const std::string sjis = platform::Utf8ToSjis(ev.text);
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    const bool twoBytes = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < sjis.size();
    int code = c;
    if (twoBytes) code = c * 256 + static_cast<unsigned char>(sjis[++i]);
    OnCharacter(st, code);
  }
}

void OnClose(EngineState& st, const Event&) {
  st.input.lastMessage = LastMessage::Close;
  RequestClose(st);
}

void OnTimer(EngineState& st, const Event&) {
  st.input.lastMessage = LastMessage::Timer;
  // The 30 ms sound housekeeping: finished channels freed, music streams fed, ducking, the CD's
  // restarts and an async movie's frames.
  SoundHousekeeping(st);
}

void OnMenu(EngineState& st, const Event& ev) {
  st.input.lastMessage = LastMessage::Menu;
  RunMenuCommand(st, ev.command);
}

// A termination signal: the confirmed close's steps, without the question.
void OnTerminate(EngineState& st, const Event&) {
  st.input.lastMessage = LastMessage::Close;
  ShutDownAfterClose(st);
}

using EventHandler = void (*)(EngineState&, const Event&);

// Indexed by EventType.
constexpr std::array<EventHandler, 11> kHandlers = {
    OnMouseMove, OnMouseDown, OnMouseUp, OnWheel, OnKeyDown, OnKeyUp, OnText, OnClose, OnTimer, OnMenu, OnTerminate,
};
static_assert(static_cast<size_t>(EventType::Terminate) + 1 == kHandlers.size());

}  // namespace

void WindowProc(EngineState& st, const platform::Event& ev) {
  // A custom mouse cursor (mousecursor) is set here for events inside the client area.
  kHandlers[static_cast<size_t>(ev.type)](st, ev);
}

void RequestClose(EngineState& st) {
  platform::Platform& p = *st.platform;
  p.SetTimerEnabled(false);
  const platform::BoxAnswer answer =
      p.MessageBox("終了確認", "終了しますか？", platform::BoxButtons::YesNo, platform::BoxIcon::Question);
  if (answer != platform::BoxAnswer::Yes) {
    p.SetTimerEnabled(true);
    return;
  }
  ShutDownAfterClose(st);
}

void ShutDownAfterClose(EngineState& st) {
  st.shell.ShutdownInProgress = true;
  // Inside a command plug-in's call the run ends when the call returns (exec_dll, which takes
  // the steps below), not across the plug-in's own code; TmilDoEvents tells it to return.
  if (st.plugin.plugInRunning) return;
  if (st.script.calls.finalizeLayerPlugins) st.script.calls.finalizeLayerPlugins(st);
  // Skip-to-choice, auto mode and automatic clicking go off (click waits); a playing movie is
  // released.
  platform::ReleaseInstanceLock(st.shell.instanceLockFd);
  EndRun(st, kExitOk);
}

}  // namespace talemill

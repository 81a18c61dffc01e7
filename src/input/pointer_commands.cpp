// The pointer commands, and moving the pointer for the keyboard.
#include "core/engine_state.h"
#include "core/sjis.h"
#include "input/command_handlers.h"
#include "input/cursor_file.h"
#include "input/pointer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

void MovePointer(EngineState& st, int x, int y) {
  // The position is known at once, as a query right after the move expects; the waits see the
  // move itself when it arrives.
  st.input.mouseX = x;
  st.input.mouseY = y;
  if (st.platform) st.platform->WarpPointer(x, y);
}

bool LeftButtonHeld(EngineState& st) {
  return st.platform && st.platform->MouseButtonHeld(platform::MouseButton::Left);
}

namespace {

// The file's bytes from the game folder, or taken out of the archives for the moment.
bool ReadGameFile(EngineState& st, std::string_view name, std::string& bytes) {
  if (auto path = platform::FindFile(st.shell.gameDir, name)) return platform::ReadWholeFile(*path, bytes);
  std::string temp;
  if (!st.script.calls.extractResource || !st.script.calls.extractResource(st, name, temp)) return false;
  const bool ok = platform::ReadWholeFile(temp, bytes);
  platform::RemoveFile(temp);
  return ok;
}

}  // namespace

void ShowGamePointer(EngineState& st, std::string_view file) {
  ButtonState& b = st.input.buttons;
  if (!st.platform || (file.empty() && b.pointerFile.empty())) return;
  b.pointerFile.clear();
  platform::PointerImage image;
  std::string bytes;
  if (!file.empty() && ReadGameFile(st, file, bytes) && DecodeCursorFile(bytes, image)) {
    b.pointerFile = std::string(file);
    st.platform->SetPointerImage(&image);
    return;
  }
  st.platform->SetPointerImage(nullptr);
}

std::string ReadKeywordOrString(EngineState& st, std::string_view keyword) {
  SkipBlanks(st);
  const int at = st.ReadPos;
  const char c = st.Cur();
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    if (ReadToken(st) == keyword) return std::string(keyword);
    st.ReadPos = at;  // a string alias: read again as a string
  }
  return ReadString(st);
}

void CmdMouseCursor(EngineState& st, const CommandDef&) {
  const std::string name = ReadKeywordOrString(st, "off");
  ShowGamePointer(st, AsciiLower(name) == "off" ? std::string() : name);
}

void CmdIsDown(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "isdownの引数は数字変数です。", "構文エラー");
  SetNumVar(st, var, LeftButtonHeld(st) ? 1 : 0);
}

void CmdGetMousePos(EngineState& st, const CommandDef&) {
  const int vx = ReadNumVarRef(st, "getmouseposの第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int vy = ReadNumVarRef(st, "getmouseposの第ニ引数は数字変数です。", "構文エラー");
  SetNumVar(st, vx, st.input.mouseX);
  SetNumVar(st, vy, st.input.mouseY);
}

void CmdMoveMouseCursor(EngineState& st, const CommandDef&) {
  const int x = ReadNumber(st);
  ReadComma(st);
  const int y = ReadNumber(st);
  MovePointer(st, x, y);
}

}  // namespace talemill

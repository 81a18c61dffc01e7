// Save points, the snapshot, and writing and loading the slot files.
#include "system/saves.h"

#include <cstdio>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/pending_work.h"
#include "graphics/save_record.h"
#include "input/button_save.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/dispatch.h"
#include "script/labels.h"
#include "script/variables.h"
#include "sound/sound.h"
#include "system/engine_files.h"
#include "system/save_block.h"
#include "text/click_wait.h"
#include "text/save_record.h"

namespace talemill {

namespace {

// The name of the command at `pos`, in lower case, into `buf`; empty when none starts there.
std::string_view CommandNameAt(const EngineState& st, int pos, char (&buf)[32]) {
  const char* p = st.ScriptText.c_str() + pos;
  if (!(ClassOf(*p) & kCharNameStart)) return {};
  size_t n = 0;
  while (n < sizeof buf) {
    char c = p[n];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) break;
    buf[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (n == sizeof buf) return {};
  return std::string_view(buf, n);
}

// A built-in command that only computes or jumps: the statement after it is a save point as well.
bool StatementOnlyComputes(const EngineState& st, int pos) {
  char buf[32];
  std::string_view name = CommandNameAt(st, pos, buf);
  if (name.empty()) return false;
  if (name[0] == '_') {
    name.remove_prefix(1);
  } else if (st.script.userCommandIndex.Count() > 0 && st.script.userCommandIndex.Find(name) != NameTable::kMissing) {
    return false;
  }
  const CommandDef* def = FindCommand(st, name);
  return def && def->plain && !def->defineOnly;
}

std::string SlotName(int slot, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "save%d%s", slot, extension);
  return name;
}

// Marks a save in progress for as long as it runs, so a fatal error inside it does not save again.
struct SavingNow {
  SaveState& s;
  explicit SavingNow(SaveState& state) : s(state) { s.saving = true; }
  ~SavingNow() { s.saving = false; }
};

void ShowDamaged(EngineState& st) {
  if (st.platform) {
    st.platform->MessageBox("エラー", "セーブデータが壊れています。", platform::BoxButtons::Ok, platform::BoxIcon::Error);
  }
}

}  // namespace

void TakeSnapshot(EngineState& st) {
  SaveState& s = st.system.saves;
  s.snapshot.clear();
  SaveBlock block = CaptureSaveBlock(st);
  WriteSaveBlock(s.snapshot, block);
  // The background copy belongs to the save point as well: a later `bgcpy` does not change it.
  s.screenshot = BackgroundCopyForSave(st);
  s.snapshotPos = st.ReadPos;
  s.trailerAppended = false;
  s.haveSnapshot = true;
}

void SavePointCheck(EngineState& st) {
  const SaveState& s = st.system.saves;
  if (!s.savePointsOn || st.script.defineMode || st.text.column != 0 || st.text.line != 0) {
    // No save points until the next page is cleared (or save points come on again).
    ClearPendingWork(st, PendingWork::SavePoint);
    return;
  }
  const char c = st.Cur();
  // Separators, labels and comments change nothing: the statement after them is the point.
  if ((ClassOf(c) & kCharSeparator) || c == '*' || c == ';' || c == '\0') return;
  ClearPendingWork(st, PendingWork::SavePoint);
  // Statements that only compute are passed over on the loop's fast path: the next statement
  // that may wait, type or change what a save keeps is the point.
  if (!StatementOnlyComputes(st, st.ReadPos)) TakeSnapshot(st);
  SetPendingBeforeUnplain(st, PendingWork::SavePoint);
}

void NoteSavePointDue(EngineState& st) { SetPendingWork(st, PendingWork::SavePoint); }

bool FindSlotFile(EngineState& st, int slot, const char* extension, std::string& hostPath) {
  auto found = EngineFileReadPath(st, SlotName(slot, extension), true);
  if (!found || !platform::IsRegularFile(*found)) return false;
  hostPath = *found;
  return true;
}

bool SaveToSlot(EngineState& st, int slot, const std::string& tail) {
  SaveState& s = st.system.saves;
  SavingNow saving(s);
  SetReturnNumber(st, 0);
  if (!s.haveSnapshot) TakeSnapshot(st);
  if (!s.trailerAppended) {
    SaveTrailer trailer = CaptureSaveTrailer(st, s.snapshotPos);
    WriteSaveTrailer(s.snapshot, trailer);
    s.trailerAppended = true;
  }
  const std::string path = EngineFileWritePath(st, SlotName(slot, ".dat"), true);
  bool ok;
  if (tail.empty()) {
    ok = platform::WriteFileAtomic(EngineFilesFolder(st), path, s.snapshot);
  } else {
    std::string bytes = s.snapshot;
    bytes += tail;
    ok = platform::WriteFileAtomic(EngineFilesFolder(st), path, bytes);
  }
  // The screenshot beside it: the background copy of `bgcpy`, or none (a stale one goes).
  const std::string screenshotPath = EngineFileWritePath(st, SlotName(slot, ".ss"), true);
  if (ok && !s.screenshot.empty()) {
    ok = platform::WriteFileAtomic(EngineFilesFolder(st), screenshotPath, s.screenshot);
  } else if (ok && platform::IsRegularFile(screenshotPath)) {
    platform::RemoveFile(EngineFilesFolder(st), screenshotPath);
  }
  if (!ok) {
    SetReturnNumber(st, 1);
    return false;
  }
  return true;
}

bool SaveAfterFatalError(EngineState& st) {
  const SaveState& s = st.system.saves;
  // The running state at an error is halfway through a statement: only a save point's snapshot
  // is a game that can be played on from.
  if (s.saving || !s.haveSnapshot || st.script.defineMode) return false;
  return SaveToSlot(st, kErrorSaveSlot);
}

bool LoadFromSlot(EngineState& st, int slot) {
  std::string path;
  if (!FindSlotFile(st, slot, ".dat", path)) return false;
  std::string bytes;
  ParsedSave save;
  if (!platform::ReadWholeFile(path, bytes) || !ParseSaveFile(st, bytes, save)) {
    ShowDamaged(st);
    return false;
  }
  // Everything checked: from here on the state changes.
  std::string screenshot;
  FindSlotFile(st, slot, ".ss", screenshot);
  StopAllSound(st, true);
  RestoreTextFromSave(st, save.block.text);
  RestoreGraphicsFromSave(st, save.block.graphics, screenshot);
  RestoreScriptFromSave(st, save.block.script, save.readPos);
  st.system.menu.rightClickEnabled = save.block.rightClickEnabled != 0;
  RestoreButtonSheet(st, save.block.buttonDefinition);
  RestoreBacklogFromSave(st, save.trailer.backlogPages, save.trailer.backlogSecond);
  RestoreSoundFromSave(st, save.block.sound);
  MarkGameLoaded(st);
  st.system.saves.loadHappened = true;
  TakeSnapshot(st);
  NoteSavePointDue(st);
  const std::string& gosub = st.system.saves.loadGosubLabel;
  if (!gosub.empty()) {
    PushSubroutine(st, st.ReadPos, FrameKind::Subroutine, "gosub文のせいでスタックが溢れました。");
    GotoLabel(st, gosub);
  }
  return true;
}

void ResetSaves(EngineState& st) {
  SaveState& s = st.system.saves;
  s.savePointsOn = true;
  s.haveSnapshot = false;
  s.trailerAppended = false;
  s.snapshot.clear();
  s.screenshot.clear();
  s.loadHappened = false;
  NoteSavePointDue(st);
}

void StopSavePoints(EngineState& st) {
  st.system.saves.savePointsOn = false;
  ClearPendingWork(st, PendingWork::SavePoint);
}

void SystemStartUp(EngineState& st) {
  RegisterPendingWork(st, PendingWork::SavePoint, SavePointCheck);
  RegisterSavePointStop(st, StopSavePoints);
}

}  // namespace talemill

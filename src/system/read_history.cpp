/*
 * Keeps one bit for a script offset and ends text skipping where that bit is still clear.
 * StartReadHistory sizes the bitmap, fills it from disk and lends its memory to the execution
 * loop, which calls MarkUnreadStatement back; SaveReadHistory writes the same bytes out. An empty
 * bitmap means that no history is kept.
 */
#include "system/read_history.h"

#include <algorithm>

#include "core/engine_state.h"
#include "system/engine_files.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

constexpr std::string_view kReadHistoryFile = "kidoku.dat";

}  // namespace

void StartReadHistory(EngineState& st) {
  ReadHistoryRecord& h = st.system.memory.readHistory;
  // The division rounds down: 20 script bytes give 2 bitmap bytes, for offsets 0 to 15. IsRead
  // answers false beyond them.
  h.bits.assign(static_cast<size_t>(std::max(0, st.ScriptLength)) / 8, 0);
  std::string bytes;
  if (ReadEngineFile(st, kReadHistoryFile, true, bytes)) TakeReadHistoryBytes(st, bytes);
  // From now on the loop tests every statement's bit and calls here where it is clear.
  ShareStatementMarks(st, h.bits.data(), h.bits.size(), MarkUnreadStatement);
}

void StopReadHistory(EngineState& st) {
  st.system.memory.readHistory.bits.clear();
  DropStatementMarks(st);
}

bool IsRead(const EngineState& st, int offset) {
  const std::vector<uint8_t>& bits = st.system.memory.readHistory.bits;
  if (offset < 0 || static_cast<size_t>(offset) / 8 >= bits.size()) return false;
  // Offset 21 is bit 5 of byte 2.
  return (bits[static_cast<size_t>(offset) / 8] >> (offset % 8)) & 1;
}

void MarkRead(EngineState& st, int offset) {
  std::vector<uint8_t>& bits = st.system.memory.readHistory.bits;
  if (offset < 0 || static_cast<size_t>(offset) / 8 >= bits.size()) return;
  bits[static_cast<size_t>(offset) / 8] |= static_cast<uint8_t>(1u << (offset % 8));
}

void MarkUnreadStatement(EngineState& st, int offset) {
  if (st.system.memory.readHistory.skipOn && TextSkipMode(st)) SetTextSkipMode(st, false);
  MarkRead(st, offset);
}

void MarkStatementRead(EngineState& st) {
  // Without a bitmap IsRead is false everywhere, so lacking the first test each statement would
  // end skip mode.
  if (!st.system.memory.readHistory.bits.empty() && !IsRead(st, st.ReadPos)) MarkUnreadStatement(st, st.ReadPos);
}

bool SkipRefusedAtReadPos(const EngineState& st) {
  const ReadHistoryRecord& h = st.system.memory.readHistory;
  return h.skipOn && !h.bits.empty() && !IsRead(st, st.ReadPos);
}

bool ReadSkipOn(const EngineState& st) { return st.system.memory.readHistory.skipOn; }
void SetReadSkipOn(EngineState& st, bool on) { st.system.memory.readHistory.skipOn = on; }

std::string_view ReadHistoryBytes(const EngineState& st) {
  const std::vector<uint8_t>& bits = st.system.memory.readHistory.bits;
  return std::string_view(reinterpret_cast<const char*>(bits.data()), bits.size());
}

void TakeReadHistoryBytes(EngineState& st, std::string_view bytes) {
  std::vector<uint8_t>& bits = st.system.memory.readHistory.bits;
  // Copies in place without resizing, so a pointer already lent to the loop stays valid.
  const size_t n = std::min(bits.size(), bytes.size());
  std::copy_n(reinterpret_cast<const uint8_t*>(bytes.data()), n, bits.begin());
}

void SaveReadHistory(EngineState& st) {
  // Without this return, a run that keeps no history would write an empty kidoku.dat.
  if (st.system.memory.readHistory.bits.empty()) return;
  WriteEngineFile(st, kReadHistoryFile, true, ReadHistoryBytes(st));
}

}  // namespace talemill

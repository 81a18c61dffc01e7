/*
 * Flattens the script's variables, call stack and array elements into a record and puts them back,
 * and turns a read position into line and colon counts and back. ScriptForSave writes the frames
 * bottom first; DecodeStack takes that list apart from its end. It serves SavedStackValid, which
 * only checks, and RestoreScriptFromSave, which keeps the frames but not the verdict, so a stack
 * must have passed SavedStackValid before the restore.
 */
#include "script/save_record.h"

#include <cstring>

#include "core/engine_state.h"
#include "script/variables.h"

namespace talemill {

int SavedVariableCount(const EngineState& st) { return ClampedGlobalBoundary(st); }

size_t SavedArrayElementCount(const EngineState& st) {
  size_t n = 0;
  for (const ScriptArray& a : st.script.arrays) n += a.elements.size();
  return n;
}

ScriptSaveRecord ScriptForSave(const EngineState& st) {
  const ScriptState& s = st.script;
  ScriptSaveRecord r;
  const int n = SavedVariableCount(st);
  r.numbers.assign(s.numVars.begin(), s.numVars.begin() + n);
  r.strings.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r.strings.emplace_back(s.strVars[static_cast<size_t>(i)]);
  for (const CallFrame& f : s.frames) {
    if (f.kind == FrameKind::ForLoop) {
      // The negated offset goes last because DecodeStack meets the last entry first and knows a
      // loop by its sign.
      r.stack.insert(r.stack.end(), {f.variable, f.end, f.step, -f.offset});
    } else {
      // Only the offset is stored, so DecodeStack gives the frame the default kind, Subroutine.
      r.stack.push_back(f.offset);
    }
  }
  r.arrays.reserve(SavedArrayElementCount(st));
  for (const ScriptArray& a : s.arrays) r.arrays.insert(r.arrays.end(), a.elements.begin(), a.elements.end());
  return r;
}

namespace {

// Reads the frames from the top down: an entry at or below zero ends a loop frame of four.
bool DecodeStack(const EngineState& st, const std::vector<int32_t>& stack, std::vector<CallFrame>* out) {
  std::vector<CallFrame> frames;
  size_t i = stack.size();
  while (i > 0) {
    const int32_t top = stack[i - 1];
    CallFrame f;
    // With {50, 7, 10, 1, -120}, -120 yields a loop on variable 7 to 10, step 1, offset 120; then
    // 50 is a subroutine frame. A negative entry with fewer than three below it falls to the else
    // branch and fails the range check.
    if (top <= 0 && i >= 4) {
      f.kind = FrameKind::ForLoop;
      // INT32_MIN has no positive counterpart; -1 makes the range check refuse it.
      f.offset = top == INT32_MIN ? -1 : -top;
      f.variable = stack[i - 4], f.end = stack[i - 3], f.step = stack[i - 2];
      if (f.variable < 0 || f.variable >= kVariableCount) return false;
      i -= 4;
    } else {
      f.offset = top;
      i -= 1;
    }
    if (f.offset < 0 || f.offset > st.ScriptLength) return false;
    frames.push_back(f);
  }
  if (out) out->assign(frames.rbegin(), frames.rend());
  return true;
}

}  // namespace

bool SavedStackValid(const EngineState& st, const std::vector<int32_t>& stack) {
  return stack.size() <= static_cast<size_t>(kCallStackEntries) && DecodeStack(st, stack, nullptr);
}

void PositionToLineAndColons(const EngineState& st, int pos, int32_t& line, int32_t& colons) {
  const char* text = st.ScriptText.c_str();
  const int end = std::min(pos, static_cast<int>(std::strlen(text)));
  line = 0, colons = 0;
  int lineStart = 0;
  for (int i = 0; i < end; ++i) {
    if (text[i] == '\n') ++line, lineStart = i + 1;
  }
  // Walking back from the position itself to the line feed before it.
  for (int i = std::min(pos, static_cast<int>(st.ScriptText.size()) - 1); i >= lineStart; --i) {
    if (text[i] == ':') ++colons;
  }
}

bool LineAndColonsToPosition(const EngineState& st, int32_t line, int32_t colons, int& pos) {
  if (line < 0 || colons < 0) return false;
  const char* text = st.ScriptText.c_str();
  const size_t length = std::strlen(text);
  size_t p = 0;
  for (int32_t l = 0; l < line; ++l) {
    const void* nl = std::memchr(text + p, '\n', length - p);
    if (!nl) return false;
    p = static_cast<size_t>(static_cast<const char*>(nl) - text) + 1;
  }
  for (int32_t c = 0; c < colons; ++c) {
    while (p < length && text[p] != ':' && text[p] != '\n') ++p;
    // A colon on a later line must not count, so the search fails at the line feed and `pos` stays
    // untouched.
    if (p >= length || text[p] == '\n') return false;
    ++p;
  }
  pos = static_cast<int>(p);
  return true;
}

void RestoreScriptFromSave(EngineState& st, const ScriptSaveRecord& r, int pos) {
  ScriptState& s = st.script;
  for (size_t i = 0; i < r.numbers.size() && i < s.numVars.size(); ++i) s.numVars[i] = r.numbers[i];
  for (size_t i = 0; i < r.strings.size() && i < s.strVars.size(); ++i) SetStrVar(st, static_cast<int>(i), r.strings[i]);
  // The loop above writes numVars directly, so this has to follow it.
  ApplyIntLimits(st);
  size_t k = 0;
  for (ScriptArray& a : s.arrays) {
    for (int32_t& e : a.elements) {
      // Elements are filled in the order ScriptForSave wrote them, so the arrays must already be
      // declared with the same sizes and order.
      if (k < r.arrays.size()) e = r.arrays[k++];
    }
  }
  std::vector<CallFrame> frames;
  DecodeStack(st, r.stack, &frames);
  s.frames = frames;
  s.callDepth = 0;
  for (const CallFrame& f : frames) s.callDepth += f.kind == FrameKind::ForLoop ? 4 : 1;
  st.ReadPos = pos;
}

}  // namespace talemill

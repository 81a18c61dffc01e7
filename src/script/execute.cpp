#include "script/execute.h"

#include <cstring>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/pending_work.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/csv.h"
#include "script/dispatch.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/token_reader.h"
#include "script/variables.h"

namespace talemill {

namespace {

inline bool IsCommandStart(char c) { return ClassOf(c) & kCharNameStart; }

// A script that computes for a long time without waiting still answers the window (close, the
// headless time limit): every so many trips one message is pumped without sleeping.
constexpr unsigned kStatementsPerPump = 1u << 12;

void DisplayLine(EngineState& st) {
  if (st.script.defineMode) FatalError(st, "定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  if (st.script.calls.displayLine) {
    st.script.calls.displayLine(st);
  } else {
    SkipToLineEnd(st);
  }
  // A reset asked for while the line waited happens before anything else runs.
  if (IsWorkPending(st, PendingWork::Reset) && st.hooks.softReset) st.hooks.softReset(st);
}

// The command name whose first byte `c` is at `pos`, read into the token buffer; ReadPos is left
// after it and its blanks, where the handler's arguments begin.
inline ScannedName ReadCommandName(EngineState& st, const char* p, int pos, char c) {
  const ScannedName name = ScanName(st, p, pos, c);
  pos += name.length;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return name;
}

// Built-in commands go straight to their handlers (no debug trace, no user commands that could
// take their names; the caller has seen no pending work, so no reset either).
inline bool PlainDispatchOpen(const EngineState& st) {
  return !st.script.debug.windowOpen && st.script.userCommandIndex.Count() == 0;
}

// The read mark at `offset` (core/pending_work.h), while marks are shared: a bit test, and the
// owner's work where the offset is unread.
inline void MarkStatement(EngineState& st, int offset) {
  const StatementMarks& m = st.pending.marks;
  if (NeedsMark(m, offset)) [[unlikely]] m.work(st, offset);
}

// Runs the command whose name starts at `pos` (its first byte `c`), and while each is plain, the
// commands of the statements after it. True when it stopped before a statement that is no
// command (or at the pump's count), having run only plain ones: the loop goes on without its
// checks after a command. False after any other command, run as DispatchToken would.
// Between plain statements the reading position stays in `q`: ReadPos is set only for a handler
// that reads it and on the way out. With `kMarking`, every offset the loop would start a trip at
// is marked on the way, as the loop marks the first.
template <bool kMarking>
bool RunPlainStatements(EngineState& st, int pos, char c, unsigned& statementsSincePump) {
  ScriptState& s = st.script;
  const char* const text = st.ScriptText.c_str();  // a plain command loads no script
  const char* q = text + pos;
  for (;;) {
    const char* const statement = q;
    int index;
    const ScannedName name = ScanCommandName(st, text, q, c, index);
    q += name.length;
    while (ClassOf(*q) & kCharBlank) ++q;
    if (index != NameTable::kMissing && s.commands[static_cast<size_t>(index)].run) [[likely]] {
      const CommandDef& runner = s.commands[static_cast<size_t>(index)];
      q = runner.run(st, runner, q);  // a runner is plain and never define-only
    } else {
      const CommandDef* def = index == NameTable::kMissing ? nullptr : &s.commands[static_cast<size_t>(index)];
      if (def && def->defineOnly && !s.defineMode) def = nullptr;
      if ((!def || !def->plain) && PromoteBeforeUnplain(st.pending)) {
        st.ReadPos = static_cast<int>(statement - text);  // the loop runs the work, then this statement
        return false;
      }
      st.ReadPos = static_cast<int>(q - text);
      if (!def) {
        Dispatch(st, std::string_view(s.token, static_cast<size_t>(name.length)), name.hash);
        return false;
      }
      def->handler(st, *def);
      if (!def->plain) return false;
      q = text + st.ReadPos;
    }
    c = *q;  // plain commands leave the position within the text, at its NUL at most
    if (++statementsSincePump == kStatementsPerPump) break;  // the loop pumps
    while (ClassOf(c) & kCharSeparator) {
      if constexpr (kMarking) MarkStatement(st, static_cast<int>(q - text));
      c = *++q;
    }
    if (!IsCommandStart(c)) break;  // the loop marks it
    if constexpr (kMarking) MarkStatement(st, static_cast<int>(q - text));
  }
  st.ReadPos = static_cast<int>(q - text);
  return true;
}

}  // namespace

void SkipToLineEnd(EngineState& st) {
  const char* p = st.ScriptText.c_str() + st.ReadPos;
  const char* nl = std::strchr(p, '\n');
  st.ReadPos += static_cast<int>(nl ? nl - p : std::strlen(p));
}

void PrepareScriptStart(EngineState& st) {
  ScriptState& s = st.script;
  ClearVariableDefinitions(st);
  s.userCommands.clear();
  s.userCommandIndex.Clear();
  s.labels.clear();
  s.labelIndex.Clear();
  ClearCallStack(st);
  s.defineEnded = false;
  CloseCsvFile(st);
  s.options = ScriptOptions{};
  s.debug.logLevel = 0;
}

void ResetScriptRun(EngineState& st) {
  CloseCsvFile(st);
  ClearCallStack(st);
}

void ExecuteScript(EngineState& st, ExecMode mode) {
  ScriptState& s = st.script;
  s.defineMode = mode == ExecMode::Define;
  if (s.defineMode) {
    GotoLabel(st, "define");
    s.defineEnded = false;
  }
  SkipBlanks(st);
  unsigned statementsSincePump = 0;
  while (!st.shell.RestartRequested) {
    if (++statementsSincePump >= kStatementsPerPump) {
      statementsSincePump = 0;
      PumpOneMessage(st, PumpVariant::C);
    }
    // Work before a statement (a reset, a trap that fired, a save point) is announced in one
    // word: one test for the lot (core/pending_work.h).
    const bool pending = st.pending.bits != 0;
    if (pending) [[unlikely]] RunPendingWork(st);
    // The read history marks every offset a trip starts at, after the work (a trap may jump).
    const bool marking = st.pending.marks.size != 0;
    if (marking) MarkStatement(st, st.ReadPos);
    const char* p = st.ScriptText.c_str();
    int pos = st.ReadPos;
    if (static_cast<unsigned>(pos) > st.ScriptText.size()) [[unlikely]] pos = static_cast<int>(st.ScriptText.size());
    char c = p[pos];
    if (ClassOf(c) & kCharSeparator) {
      if (pending) {
        ++st.ReadPos;  // pending work sees every byte, as each is a trip of its own
        continue;
      }
      // Nothing runs while separators are passed, so no work turns up: the next statement needs
      // neither its test nor a trip of its own. Each byte is marked as its own trip would be.
      do {
        c = p[++pos];
        if (marking) MarkStatement(st, pos);
      } while (ClassOf(c) & kCharSeparator);
      st.ReadPos = pos;
    }
    if (IsCommandStart(c)) {
      if (!pending && PlainDispatchOpen(st)) {
        // Plain commands change nothing checked above: their statements follow one another here.
        const bool stoppedBeforeNonCommand = marking ? RunPlainStatements<true>(st, pos, c, statementsSincePump)
                                                     : RunPlainStatements<false>(st, pos, c, statementsSincePump);
        if (stoppedBeforeNonCommand) continue;
      } else if (!pending && PromoteBeforeUnplain(st.pending)) {
        continue;  // the work waited for this statement (it may not be plain): a trip with it first
      } else {
        DispatchToken(st, ReadCommandName(st, p, pos, c));
      }
      if (s.debug.windowOpen && s.debug.stepMode && st.platform) {
        st.platform->MessageBox("ステップ実行", "ステップ実行中", platform::BoxButtons::Ok, platform::BoxIcon::None);
      }
      if (s.defineEnded && s.defineMode) return;
      if (st.shell.ShutdownInProgress) return;
      continue;
    }
    switch (c) {
      case '\0':
        FatalError(st, "スクリプトエラー", "ファイルの終端に達しました。");
      case '*': {
        ++st.ReadPos;
        std::string_view name = ReadTokenView(st);
        if (st.script.calls.logLabel) st.script.calls.logLabel(st, name);
        break;
      }
      case ';':
        SkipToLineEnd(st);
        break;
      default:
        if (!pending && PromoteBeforeUnplain(st.pending)) continue;  // the work first
        DisplayLine(st);
        break;
    }
  }
}

}  // namespace talemill

// Jumps, subroutines, loops, conditions and the define/game block commands.
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/engine_state.h"
#include "core/exit.h"
#include "core/fatal.h"
#include "script/call_stack.h"
#include "script/execute.h"
#include "script/expression.h"
#include "script/handlers.h"
#include "script/labels.h"
#include "script/plain_runner.h"
#include "script/readers.h"
#include "script/fast_readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

// Shared title of the error box for the stack errors of gosub, return, noreturn, for, next and
// break.
constexpr const char* kStackError = "スタックエラー";

// Moves past the next newline; false at the end of the script.
bool PastNextNewline(EngineState& st) {
  // The text ends in a NUL, so strchr cannot run past it. When no newline is left, ReadPos stays
  // where it was.
  const char* p = st.ScriptText.c_str() + st.ReadPos;
  const char* nl = std::strchr(p, '\n');
  if (!nl) return false;
  st.ReadPos += static_cast<int>(nl - p) + 1;
  return true;
}

// The textual search for the next `next` (a loop not entered, `break`): stops after `next` and
// its blanks, or at the end of the script.
void SkipToNext(EngineState& st) {
  // Only the first word after a newline or a colon is compared, and nesting is not counted: the
  // first `next` met ends the search.
  for (;;) {
    if (ReadTokenView(st) == "next") return;
    const char* p = st.ScriptText.c_str();
    int pos = st.ReadPos;
    while (p[pos] != '\0' && p[pos] != '\n' && p[pos] != ':') ++pos;
    if (p[pos] == '\0') {
      st.ReadPos = pos;
      return;
    }
    st.ReadPos = pos + 1;
  }
}

// The top frame when it is a loop; else the run ends with `message`.
CallFrame& LoopFrame(EngineState& st, const char* message) {
  // The kind must be tested as well as the depth, since a subroutine frame above a loop hides that
  // loop from `break`.
  CallFrame* top = TopFrame(st);
  if (!top || top->kind != FrameKind::ForLoop) FatalError(st, kStackError, message);
  return *top;
}

// Takes the value in 64 bits so that a sum not yet stored can be tested without overflow. The end
// itself still belongs to the loop: with end 3 and step 1, 3 is inside and 4 is past. A step of 0
// is never past the end.
bool PastEnd(int64_t value, int end, int step) { return step > 0 ? value > end : step < 0 && value < end; }

[[noreturn]] void BadFor(EngineState& st) {
  FatalError(st, "構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。");
}

}  // namespace

void CmdGoto(EngineState& st, const CommandDef&) {
  std::string label = ReadLabel(st);
  GotoLabel(st, label);
}

void CmdGosub(EngineState& st, const CommandDef&) {
  // Tested before the label is read, so a full stack is reported ahead of any fault in the label.
  // PushSubroutine makes the same test again.
  if (st.script.callDepth >= kCallStackEntries) FatalError(st, kStackError, "gosub文のせいでスタックが溢れました。");
  std::string label = ReadLabel(st);
  // The push sits between reading the label and jumping: ReadPos is now just after the label,
  // which is where `return` has to resume.
  PushSubroutine(st, st.ReadPos, FrameKind::Subroutine, "gosub文のせいでスタックが溢れました。");
  GotoLabel(st, label);
}

// Has two forms. Alone in its statement it goes back to the stored offset; followed by a label it
// drops the frame and jumps to that label instead. A loop frame on top is an error in both.
void CmdReturn(EngineState& st, const CommandDef&) {
  CallFrame* top = TopFrame(st);
  if (!top) FatalError(st, kStackError, "returnとgosub文が正しく対応していません。");
  if (top->kind == FrameKind::ForLoop) {
    FatalError(st, kStackError,
               "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。");
  }
  char c = SkipBlanks(st);
  if (c == '\n' || c == ':' || c == ';') {
    // Copied because PopFrame destroys the element that top points to, and both the offset and the
    // wait mark are needed afterwards.
    const CallFrame frame = *top;
    PopFrame(st);
    st.ReadPos = frame.offset;
    // A subroutine entered from text goes back into the middle of that text, so the wait it
    // interrupted is taken up again. ReadPos has to be restored before this call.
    if (frame.kind == FrameKind::TextGosub && st.script.calls.resumeTextWait) st.script.calls.resumeTextWait(st, frame.waitMark);
    return;
  }
  std::string label = ReadLabel(st);
  PopFrame(st);
  GotoLabel(st, label);
}

// Forgets the innermost gosub without moving ReadPos: the script runs on after `noreturn`, and a
// later `return` goes to the caller before that one.
void CmdNoReturn(EngineState& st, const CommandDef&) {
  CallFrame* top = TopFrame(st);
  if (!top || top->kind == FrameKind::ForLoop) FatalError(st, kStackError, "noreturnとgosub文が正しく対応していません。");
  PopFrame(st);
}

void CmdFor(EngineState& st, const CommandDef&) {
  ScriptState& s = st.script;
  // A loop needs four free entries. With 1000 in all, a depth of 996 still passes and fills the
  // stack exactly, while 997 ends the run.
  if (s.callDepth > kCallStackEntries - 4) FatalError(st, kStackError, "for文のせいでスタックが溢れました。");
  if (SkipBlanks(st) != '%') BadFor(st);
  ++st.ReadPos;
  int var = ReadOperand(st);
  CheckNumVarNumber(st, var);
  if (SkipBlanks(st) != '=') BadFor(st);
  ++st.ReadPos;
  int start = ReadNumber(st);
  if (ReadTokenView(st) != "to") BadFor(st);
  int end = ReadNumber(st);
  int step = 1;
  char c = SkipBlanks(st);
  // A letter or underscore here can only begin `step`; any other character ends the statement and
  // leaves the step at 1.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
    if (ReadTokenView(st) != "step") BadFor(st);
    step = ReadNumber(st);
  }
  // Set only after all the bounds are read, so `for %1=0 to %1` takes its end from the old value
  // of %1.
  SetNumVar(st, var, start);
  CallFrame f;
  f.kind = FrameKind::ForLoop;
  // The offset lies just behind the loop head, so `next` re-enters the body without evaluating the
  // bounds again.
  f.offset = st.ReadPos;
  f.variable = var;
  f.end = end;
  f.step = step;
  s.frames.push_back(f);
  s.callDepth += 4;
  // A loop whose start is already past the end, such as 5 to 3 with step 1, skips its body, though
  // its variable keeps the start value.
  if (PastEnd(start, end, step)) {
    PopFrame(st);
    SkipToNext(st);
  }
}

namespace {

// next in every case: no loop frame, an int limit, the end of the loop, or a value that would
// wrap around.
[[gnu::noinline]] const char* NextInGeneral(EngineState& st, const char* args) {
  ScriptState& s = st.script;
  const char* const text = st.ScriptText.c_str();
  if (s.frames.empty() || s.frames.back().kind != FrameKind::ForLoop) {
    // The runner was given only a pointer, so ReadPos must be set before the error is raised.
    st.ReadPos = static_cast<int>(args - text);
    FatalError(st, kStackError, "next文とfor文が正しく対応していません。");
  }
  const CallFrame& f = s.frames.back();
  int64_t sum = int64_t{s.numVars[f.variable]} + f.step;
  if (sum > INT_MAX || sum < INT_MIN) {
    // The variable would wrap around: the loop ends instead of starting over.
    SetNumVar(st, f.variable, sum > INT_MAX ? INT_MAX : INT_MIN);
    // f refers to the frame being removed, so it must not be used after this.
    PopFrame(st);
    return args;
  }
  FastSetNumVar(st, f.variable, static_cast<int>(sum));
  // An int limit may have changed the value just stored.
  if (PastEnd(s.numVars[f.variable], f.end, f.step)) {
    PopFrame(st);
    return args;
  }
  // Going back by offset works because frames store positions relative to the start of the script
  // text.
  return text + f.offset;
}

}  // namespace

// The loop goes on from the offset stored by `for` (no label search).
const char* RunNext(EngineState& st, const CommandDef&, const char* args) {
  // The short path for a loop that simply goes round again. It stores nothing until all its tests
  // have passed, so NextInGeneral can start afresh from the same args and will not add the step
  // twice.
  ScriptState& s = st.script;
  if (s.frames.empty() || s.frames.back().kind != FrameKind::ForLoop || !s.limitedVars.empty()) {
    return NextInGeneral(st, args);
  }
  const CallFrame& f = s.frames.back();
  const int64_t sum = int64_t{s.numVars[f.variable]} + f.step;
  if (sum > INT_MAX || sum < INT_MIN || PastEnd(sum, f.end, f.step)) return NextInGeneral(st, args);
  // Written directly, which is allowed only because the test above has ruled out variables with an
  // int limit.
  s.numVars[f.variable] = static_cast<int>(sum);
  return st.ScriptText.c_str() + f.offset;
}

void CmdNext(EngineState& st, const CommandDef& cmd) {
  // Turns ReadPos into a pointer for the runner and its result back into an offset.
  st.ReadPos = static_cast<int>(RunNext(st, cmd, st.ScriptText.c_str() + st.ReadPos) - st.ScriptText.c_str());
}

void CmdBreak(EngineState& st, const CommandDef&) {
  // Called for its check alone; the frame it returns is not needed.
  LoopFrame(st, "break文とfor文が正しく対応していません。");
  // With a label, `break` jumps there instead of searching for `next`. The label is read before
  // the frame is popped.
  if (SkipBlanks(st) == '*') {
    std::string label = ReadLabel(st);
    PopFrame(st);
    GotoLabel(st, label);
    return;
  }
  SkipToNext(st);
  PopFrame(st);
}

// Moves by whole lines. A positive count passes that many newlines, and zero goes on right after
// the argument.
void CmdSkip(EngineState& st, const CommandDef&) {
  int n = ReadNumber(st);
  const char* kOutside = "SKIPがスクリプトの範囲を飛び出しました。";
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      if (!PastNextNewline(st)) FatalError(st, "構文エラー", kOutside);
    }
    return;
  }
  if (n == 0) return;
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  // At the end of a line ReadPos stands on that line's own newline, which must not be counted as
  // one going back.
  if (p[pos] == '\n') --pos;
  // Going back n lines takes n + 1 newlines: for -1, the first is the one before the current line
  // and the second the one before the previous line. The 64-bit count keeps 1 - n from overflowing
  // at INT_MIN.
  for (int64_t i = 0; i < 1 - int64_t{n}; ++i) {
    while (pos > 0 && p[pos] != '\n') --pos;
    // pos is -1 after a newline at offset 0, so the range is tested before the byte is read.
    if (pos < 0 || p[pos] != '\n') FatalError(st, "構文エラー", kOutside);
    --pos;  // one byte before the newline
  }
  // Undoes the last step back, which leaves ReadPos on the newline in front of the target line.
  st.ReadPos = pos + 1;
}

void CmdJumpForward(EngineState& st, const CommandDef&) {
  const char* p = st.ScriptText.c_str() + st.ReadPos;
  const char* tilde = std::strchr(p, '~');
  if (!tilde) {
    st.ReadPos += static_cast<int>(std::strlen(p));
    FatalError(st, "エラー", "jumpf命令が~を見つけられませんでした。");
  }
  // Lands behind the tilde, so a following jumpf finds the next one and not this one again.
  st.ReadPos += static_cast<int>(tilde - p) + 1;
}

void CmdJumpBack(EngineState& st, const CommandDef&) {
  const char* p = st.ScriptText.c_str();
  // Searches backwards from the command itself, so the nearest tilde before it is taken.
  int pos = st.ReadPos;
  while (pos >= 0 && p[pos] != '~') --pos;
  if (pos < 0) FatalError(st, "エラー", "jumpb命令が~を見つけられませんでした。");
  st.ReadPos = pos + 1;
}

void CmdTableGoto(EngineState& st, const CommandDef&) {
  int n = ReadNumber(st);
  ReadComma(st);
  // The value picks a label counted from 0: with 2, two labels are read and dropped and the third
  // is the target. A negative value takes the first label, as 0 does.
  for (int i = 0; i < n; ++i) {
    ReadLabel(st);
    ReadComma(st);
  }
  std::string label = ReadLabel(st);
  GotoLabel(st, label);
}

void CmdDefSub(EngineState& st, const CommandDef&) {
  ScriptState& s = st.script;
  if (SkipBlanks(st) == '_') FatalError(st, "エラー", "defsubサブルーチンの一文字目に_は使えません。");
  std::string_view name = ReadTokenView(st);
  // tokenHash belongs to the name just read, so no other token may be read in between. The index
  // stored is the place the name gets in userCommands, hence the size before the append; a name
  // that Insert turns down is not appended.
  if (s.userCommandIndex.Insert(name, s.tokenHash, static_cast<int>(s.userCommands.size()))) {
    s.userCommands.emplace_back(name);
  }
}

// Reads two texts in step: its own list of destinations, and the arguments behind the user command
// that called the subroutine. ReadPos serves both, so own and caller hold the position of
// whichever text is not being read. Each round takes one destination and then one argument.
void CmdGetParam(EngineState& st, const CommandDef&) {
  const char* kWrong = "getparam指定が間違っています。";
  CallFrame* top = TopFrame(st);
  if (!top || top->kind != FrameKind::UserCommand) FatalError(st, "エラー", kWrong);
  int own = st.ReadPos;
  int caller = top->offset;
  for (;;) {
    // The destination, in getparam's own text.
    st.ReadPos = own;
    char kind = SkipBlanks(st);
    if (kind == 'i' || kind == 's') {
      // The prefixes i and s ask for the number of the caller's variable instead of its value, so
      // the destination is a number variable for both.
      if (st.At(st.ReadPos + 1) != '%') FatalError(st, "エラー", kWrong);
      ++st.ReadPos;
    } else if (kind != '%' && kind != '$') {
      FatalError(st, "エラー", kWrong);
    }
    ++st.ReadPos;
    int var = ReadOperand(st);
    if (kind == '$') {
      CheckStrVarNumber(st, var);
    } else {
      CheckNumVarNumber(st, var);
    }
    own = st.ReadPos;
    // The matching argument, in the caller's text.
    st.ReadPos = caller;
    if (kind == '%') {
      SetNumVar(st, var, ReadNumber(st));
    } else if (kind == '$') {
      if (SkipBlanks(st) == '*') {
        // The star is put back in front, so the string can serve as a label again.
        SetStrVar(st, var, "*" + ReadLabel(st));
      } else {
        SetStrVar(st, var, ReadString(st));
      }
    } else if (kind == 'i') {
      if (SkipBlanks(st) != '%') FatalError(st, "エラー", "数字変数があるべきところで数字変数がありません");
      ++st.ReadPos;
      int ref = ReadOperand(st);
      CheckNumVarNumber(st, ref);
      // Stores the number itself: for `i%0` and the argument `%5`, variable 0 becomes 5.
      SetNumVar(st, var, ref);
    } else {
      if (SkipBlanks(st) != '$') FatalError(st, "エラー", "文字変数があるべきところで数字変数がありません");
      ++st.ReadPos;
      int ref = ReadOperand(st);
      CheckStrVarNumber(st, ref);
      SetNumVar(st, var, ref);
    }
    caller = st.ReadPos;
    st.ReadPos = own;
    // The destination list alone decides how many arguments are taken; a comma here calls for one
    // in the caller's text too.
    if (SkipBlanks(st) != ',') break;
    own = st.ReadPos + 1;
    st.ReadPos = caller;
    ReadComma(st);
    caller = st.ReadPos;
  }
  own = st.ReadPos;
  // `return` resumes after the arguments taken.
  top = TopFrame(st);
  top->offset = caller;
  st.ReadPos = own;
}

void CmdGame(EngineState& st, const CommandDef&) {
  // Set before the hook is called, so the hook already finds the define block ended.
  st.script.defineEnded = true;
  if (st.hooks.defineBlockEnded) st.hooks.defineBlockEnded(st);
}

void CmdReset(EngineState& st, const CommandDef&) {
  if (st.hooks.softReset) st.hooks.softReset(st);
  ResetScriptRun(st);
}

void CmdDefineReset(EngineState& st, const CommandDef&) {
  if (st.script.calls.stopAllSound) st.script.calls.stopAllSound(st);
  // Only asks for the restart; the handler itself returns normally.
  st.shell.RestartRequested = true;
}

void CmdEnd(EngineState& st, const CommandDef&) {
  if (st.script.calls.finalizeLayerPlugins) st.script.calls.finalizeLayerPlugins(st);
  EndRun(st, kExitOk);
}

}  // namespace talemill

// Assembling a display line from the script: the pretextgosub hook, variables expanded, the
// textgosub cut at a wait, the appended waits of linepage and linepage2.
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/labels.h"
#include "script/readers.h"
#include "text/backlog.h"
#include "text/text_engine.h"
#include "text/text_script.h"

namespace talemill {

namespace {

constexpr unsigned char kOpenLenticular[2] = {0x81, 0x79};   // 【
constexpr unsigned char kCloseLenticular[2] = {0x81, 0x7A};  // 】

bool Is(const EngineState& st, int pos, const unsigned char (&two)[2]) {
  return static_cast<unsigned char>(st.At(pos)) == two[0] && static_cast<unsigned char>(st.At(pos + 1)) == two[1];
}

bool AtLineStart(const EngineState& st) {
  const char before = st.At(st.ReadPos - 1);
  return st.ReadPos == 0 || before == '\n' || before == '\r';
}

// 【name】 becomes [[name]] in the script text, so the line is handled as a tag line.
void RewriteLenticular(EngineState& st) {
  st.ScriptText[static_cast<size_t>(st.ReadPos)] = '[';
  st.ScriptText[static_cast<size_t>(st.ReadPos) + 1] = '[';
  for (int p = st.ReadPos + 2; st.At(p) != '\0' && st.At(p) != '\n'; ++p) {
    if (Is(st, p, kCloseLenticular)) {
      st.ScriptText[static_cast<size_t>(p)] = ']';
      st.ScriptText[static_cast<size_t>(p) + 1] = ']';
      break;
    }
    if (IsSjisLead(static_cast<unsigned char>(st.At(p)))) ++p;
  }
}

// Hands the line to the pretextgosub routine; true when it did.
bool RunPreTextGosub(EngineState& st) {
  TextState& t = st.text;
  if (!t.preTextGosub || t.lineStartHandled || !AtLineStart(st)) return false;
  if (t.zenkakko && Is(st, st.ReadPos, kOpenLenticular)) RewriteLenticular(st);
  t.tagLine.clear();
  if (st.Cur() == '[') {
    // The tag, up to its ']' but never past the end of the line.
    int p = st.ReadPos + 1;
    if (st.At(p) == '[') ++p;
    for (; st.At(p) != '\0' && st.At(p) != '\n' && st.At(p) != ']'; ++p) t.tagLine += st.At(p);
  }
  BacklogSetSpeaker(st, t.tagLine);  // a line without a tag has no speaker
  PushReturnFrame(st, st.ReadPos);
  t.lineStartHandled = true;
  GotoLabel(st, t.preTextGosubLabel);
  return true;
}

}  // namespace

std::string FullWidthNumber(int value) {
  std::string out;
  long long v = value;
  if (v < 0) {
    out += "－";
    v = -v;
  }
  const std::string digits = std::to_string(v);
  for (char d : digits) {
    out += static_cast<char>(0x82);
    out += static_cast<char>(0x4F + (d - '0'));
  }
  return out;
}

void ShowDisplayLine(EngineState& st) {
  if (RunPreTextGosub(st)) return;
  TextState& t = st.text;
  t.lineStartHandled = false;
  std::string line;  // grows as needed: a line with many variables never overflows
  bool raw = false;
  for (;;) {
    const char c = st.Cur();
    if (c == '\0' || c == '\n') break;
    const unsigned char u = static_cast<unsigned char>(c);
    if (IsSjisLead(u)) {
      const char trail = st.At(st.ReadPos + 1);
      line += c;
      ++st.ReadPos;
      // A lead byte right before the line end does not swallow it.
      if (trail != '\0' && trail != '\n') {
        line += trail;
        ++st.ReadPos;
      }
      continue;
    }
    if (raw || c == '{' || c == '}') {
      if (c == '{') raw = true;
      if (c == '}') raw = false;
      line += c;
      ++st.ReadPos;
      continue;
    }
    if (t.textGosub && (c == '@' || c == '\\')) {
      line += c;
      ++st.ReadPos;
      break;
    }
    if (c == '$') {
      line += ReadString(st);
      continue;
    }
    if ((c == '%' || c == '?') && st.At(st.ReadPos - 2) != '!') {
      line += FullWidthNumber(ReadOperand(st));
      continue;
    }
    line += c;
    ++st.ReadPos;
  }
  if (t.linePage) line += '\\';
  if (t.linePage2) line += t.line < t.window.rows - t.clickStrMargin ? '@' : '\\';
  DrawDisplayText(st, line);
}

}  // namespace talemill

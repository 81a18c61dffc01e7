// The choice commands: select, selgosub, selnum, the custom selection (csel and its helpers),
// and the colours and drawing mode of the lists.
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "input/choice_record.h"
#include "input/command_handlers.h"
#include "input/selection.h"
#include "script/call_stack.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/backlog.h"
#include "text/click_wait.h"
#include "text/text_window.h"

namespace talemill {

namespace {

constexpr char kGosubOverflow[] = "gosub文のせいでスタックが溢れました。";

// Pairs of text and label up to the end of the statement. A choice whose text is empty is left
// out (its label is still read), so string variables can make choices conditional.
std::vector<Choice> ReadChoices(EngineState& st) {
  std::vector<Choice> list;
  for (;;) {
    Choice c;
    c.text = ReadString(st);
    ReadComma(st);
    c.label = ReadLabel(st);
    if (!c.text.empty()) list.push_back(std::move(c));
    if (!NextIsComma(st)) return list;
    ReadComma(st);
  }
}

// Whether the script at `pos` spells `word` (lower case), in either case.
bool WordAt(const EngineState& st, int pos, std::string_view word) {
  for (size_t k = 0; k < word.size(); ++k) {
    char c = st.At(pos + static_cast<int>(k));
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[k]) return false;
  }
  return true;
}

std::vector<std::string> TextsOf(const std::vector<Choice>& list) {
  std::vector<std::string> texts;
  texts.reserve(list.size());
  for (const Choice& c : list) texts.push_back(c.text);
  return texts;
}

// The selection at the text position; -1 when the choice was abandoned (a right-click routine
// took over, a reset is pending, a game was loaded), after which the command ends.
int Select(EngineState& st, const std::vector<std::string>& texts) {
  RecordChoiceOffered(st, texts);
  const int chosen = RunSelection(st, texts, st.text.column, st.text.line);
  if (WaitAborted(st) || chosen < 0 || chosen >= static_cast<int>(texts.size())) {
    RecordChoicePicked(st, texts, -1);
    ClearGameLoaded(st);
    return -1;
  }
  RecordChoicePicked(st, texts, chosen);
  // The page is cleared only after a choice was made; the backlog keeps it.
  ClearTextPage(st);
  BacklogCommit(st);
  return chosen;
}

}  // namespace

void CmdSelect(EngineState& st, const CommandDef& cmd) {
  const std::vector<Choice> list = ReadChoices(st);
  const int chosen = Select(st, TextsOf(list));
  if (chosen < 0) return;
  const std::string& label = list[static_cast<size_t>(chosen)].label;
  if (cmd.arg == 1) PushSubroutine(st, st.ReadPos, FrameKind::Subroutine, kGosubOverflow);
  GotoLabel(st, label);
}

void CmdSelnum(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "selnumの第一引数は数値変数です。", "構文エラー");
  std::vector<std::string> texts;
  while (NextIsComma(st)) {
    ReadComma(st);
    std::string text = ReadString(st);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  const int chosen = Select(st, texts);
  if (chosen >= 0) SetNumVar(st, var, chosen);
}

void CmdCsel(EngineState& st, const CommandDef&) {
  st.input.choice.custom = ReadChoices(st);
  RecordChoiceOffered(st, TextsOf(st.input.choice.custom));
  // A custom selection also stops save points until `saveon`.
  RunSavePointStop(st);
  BringUpTextWindow(st);
  PushSubroutine(st, st.ReadPos, FrameKind::Subroutine, kGosubOverflow);
  GotoLabel(st, "customsel");
}

void CmdCselGoto(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  const std::vector<Choice>& custom = st.input.choice.custom;
  if (n < 0 || n >= static_cast<int>(custom.size())) {
    FatalErrorF(st, "エラー", "cselgotoの番号%dに当たる選択肢がありません。", n);
  }
  const std::string label = custom[static_cast<size_t>(n)].label;
  RecordChoicePicked(st, TextsOf(custom), n);
  ClearTextPage(st);
  BacklogCommit(st);
  GotoLabel(st, label);
}

void CmdGetCselNum(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "getcselnumの第一引数は数字変数です。", "構文エラー");
  SetNumVar(st, var, static_cast<int>(st.input.choice.custom.size()));
}

void CmdGetCselStr(EngineState& st, const CommandDef&) {
  const int var = ReadStrVarRef(st, "getcselstrの第一引数は文字変数です。", "構文エラー");
  ReadComma(st);
  const int n = ReadNumber(st);
  const std::vector<Choice>& custom = st.input.choice.custom;
  SetStrVar(st, var, n >= 0 && n < static_cast<int>(custom.size()) ? custom[static_cast<size_t>(n)].text : std::string());
}

void CmdNextCsel(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "nextcsel命令の第一パラメータは数字変数です。", "エラー");
  const CallFrame* top = TopFrame(st);
  int found = 0;
  if (top && top->kind != FrameKind::ForLoop) {
    // The statement the routine returns to: past blanks, line ends, ':' and comment lines.
    int p = top->offset;
    for (;;) {
      const char c = st.At(p);
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':') {
        ++p;
      } else if (c == ';') {
        while (st.At(p) != '\n' && st.At(p) != '\0') ++p;
      } else {
        break;
      }
    }
    const bool named = WordAt(st, p, "csel");
    const char after = st.At(p + 4);
    const bool nameGoesOn = (after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z') ||
                            (after >= '0' && after <= '9') || after == '_';
    found = named && !nameGoesOn ? 1 : 0;
  }
  SetNumVar(st, var, found);
}

void CmdSelectColor(EngineState& st, const CommandDef&) {
  constexpr char kBad[] = "selectcolorのパラメータが違います。";
  ChoiceState& c = st.input.choice;
  c.litColour = ReadColour(st, kBad, "エラー");
  ReadComma(st);
  c.unlitColour = ReadColour(st, kBad, "エラー");
}

void CmdMenuSelectColor(EngineState& st, const CommandDef&) {
  constexpr char kBad[] = "menuselectcolorのパラメータが違います。";
  ChoiceState& c = st.input.choice;
  c.menuLitColour = ReadColour(st, kBad, "エラー");
  ReadComma(st);
  c.menuUnlitColour = ReadColour(st, kBad, "エラー");
  ReadComma(st);
  c.menuThirdColour = ReadColour(st, kBad, "エラー");
}

void CmdMojiType(EngineState& st, const CommandDef&) { st.input.choice.mojiType = ReadNumber(st); }

}  // namespace talemill

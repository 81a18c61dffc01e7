// The text input dialog and its three commands.
#include "shell/dialogs.h"

#include <cstdlib>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr size_t kAnswerBytes = 255;  // the answer buffer holds 255 bytes and its NUL
constexpr int kPointsToPixels96 = 96;  // the dialog's sizes are points on a 96-dpi screen

int PointsToPixels(int points) { return points * kPointsToPixels96 / 72; }

// The refusals keep the dialog open; each has its box over it.
void RefuseAnswer(EngineState& st, const char* text, const char* caption) {
  st.platform->MessageBox(caption, text, platform::BoxButtons::Ok, platform::BoxIcon::Error);
}

// The four optional sizes that may end an input command.
void ReadOptionalSizes(EngineState& st, InputDialogState& d) {
  d.customSize = SkipBlanks(st) == ',';
  if (!d.customSize) return;
  ReadComma(st);
  d.dialogWidth = ReadNumber(st);
  ReadComma(st);
  d.dialogHeight = ReadNumber(st);
  ReadComma(st);
  d.editWidth = ReadNumber(st);
  ReadComma(st);
  d.editHeight = ReadNumber(st);
}

// inputstr $v, prompt, max, fullwidth [, sizes]   (arg 0)
// input $v, prompt, default, max, fullwidth [, sizes]   (arg 1)
void InputStringCommand(EngineState& st, const CommandDef& cmd) {
  const bool withDefault = cmd.arg == 1;
  const int var = ReadStrVarRef(st, withDefault ? "inputの第一引数は文字変数です。" : "inputstrの第一引数は文字変数です。",
                                "構文エラー");
  InputDialogState& d = st.shell.inputDialog;
  d = InputDialogState{};
  ReadComma(st);
  d.prompt = ReadString(st);
  if (withDefault) {
    ReadComma(st);
    d.defaultText = ReadString(st);
  }
  ReadComma(st);
  d.maxLength = ReadNumber(st);
  ReadComma(st);
  d.fullWidthOnly = ReadNumber(st) != 0;
  ReadOptionalSizes(st, d);
  SetStrVar(st, var, RunInputDialog(st));
}

// inputnum %v, prompt [, sizes]
void InputNumberCommand(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "inputnumの第一引数は数字変数です。", "構文エラー");
  InputDialogState& d = st.shell.inputDialog;
  d = InputDialogState{};
  ReadComma(st);
  d.prompt = ReadString(st);
  d.maxLength = -1;
  ReadOptionalSizes(st, d);
  const std::string answer = RunInputDialog(st);
  // No limits: the stored value is the number as typed (0 for an empty answer).
  SetNumVarUnlimited(st, var, std::atoi(answer.c_str()));
}

// textfield $v, x1, y1, x2, y2, font width, font height, full-width flag: a one-line field over
// the picture holding the variable's text. Tab ends it with getret 1, Enter with 0; Escape
// empties it, or ends it when empty; a click elsewhere ends it too. The script waits meanwhile.
void TextFieldCommand(EngineState& st, const CommandDef&) {
  const int var = ReadStrVarRef(st, "textfield命令の第一引数は文字列変数です", "エラー");
  int n[7] = {};
  for (int& v : n) {
    ReadComma(st);
    v = ReadNumber(st);
  }
  SetReturnNumber(st, 0);
  platform::TextFieldRequest request;
  request.x = n[0];
  request.y = n[1];
  request.width = n[2] - n[0] + 1;
  request.height = n[3] - n[1] + 1;
  request.fontWidth = n[4];
  request.fontHeight = n[5];
  request.textSjis = GetStrVar(st, var);
  const bool fullWidthOnly = n[6] != 0;
  const std::string text = st.platform->RunTextField(request, [&st, fullWidthOnly](const std::string& typed,
                                                                                   platform::FieldEnd end) {
    std::string answer = typed;
    TruncateSjis(answer, kAnswerBytes);
    if (fullWidthOnly && !AllFullWidth(answer)) {
      st.platform->MessageBox("文字列入力", "全て全角文字で入力してください。", platform::BoxButtons::Ok,
                              platform::BoxIcon::None);
      return false;
    }
    if (end == platform::FieldEnd::Tab) SetReturnNumber(st, 1);
    return true;
  });
  std::string stored = text;
  TruncateSjis(stored, kAnswerBytes);
  SetStrVar(st, var, stored);
  // The field's end came as a click, which the field's own wait took.
  st.input.leftClick = false;
}

const CommandDef kCommands[] = {
    {"textfield", TextFieldCommand},
    {"inputstr", InputStringCommand, false, 0},
    {"input", InputStringCommand, false, 1},
    {"inputnum", InputNumberCommand},
};

}  // namespace

bool AllFullWidth(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += 2) {
    if (!IsSjisLead(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool IsNumberAnswer(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i == 0) continue;
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool CheckInputAnswer(EngineState& st, const std::string& answer) {
  const InputDialogState& d = st.shell.inputDialog;
  if (d.maxLength == -1) {
    if (IsNumberAnswer(answer)) return true;
    RefuseAnswer(st, "数値を入力してください。", "数値入力");
    return false;
  }
  if (answer.empty()) {
    RefuseAnswer(st, "文字列を入力してください。", "文字列入力");
    return false;
  }
  if (answer.size() > static_cast<size_t>(std::max(d.maxLength, 0))) {
    RefuseAnswer(st, "文字列が長すぎます。", "文字列入力");
    return false;
  }
  if (d.fullWidthOnly && !AllFullWidth(answer)) {
    RefuseAnswer(st, "全て全角文字で入力してください。", "文字列入力");
    return false;
  }
  return true;
}

std::string RunInputDialog(EngineState& st) {
  const InputDialogState& d = st.shell.inputDialog;
  platform::InputDialogRequest request;
  request.captionSjis = d.maxLength == -1 ? "数値入力" : "文字列入力";
  request.promptSjis = d.prompt;
  request.defaultSjis = d.defaultText;
  request.cancellable = !d.defaultText.empty();
  if (d.customSize) {
    request.editWidth = PointsToPixels(d.editWidth);
    request.editHeight = PointsToPixels(d.editHeight);
  }
  std::string accepted;
  bool wasAccepted = false;
  st.platform->RunInputDialog(request, [&](const std::string& typed) {
    // The edit box gives at most 255 bytes; cut where a character begins.
    std::string answer = typed;
    TruncateSjis(answer, kAnswerBytes);
    if (!CheckInputAnswer(st, answer)) return false;
    accepted = answer;
    wasAccepted = true;
    return true;
  });
  return wasAccepted ? accepted : d.defaultText;  // a cancel gives the default text
}

void OpenVariableEditor(EngineState& st) {
  InputDialogState& d = st.shell.inputDialog;
  d = InputDialogState{};
  d.maxLength = kAnswerBytes;
  const int var = std::atoi(RunInputDialog(st).c_str());
  d = InputDialogState{};
  d.maxLength = kAnswerBytes;
  const int value = std::atoi(RunInputDialog(st).c_str());
  SetNumVarUnlimited(st, var, value);
}

CommandSpan DialogCommands() { return CommandSpan(kCommands); }

}  // namespace talemill

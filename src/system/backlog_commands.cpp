/*
 * Carries out the script commands that set up, clear and read the backlog. Each handler that takes
 * arguments reads them in written order, commas included, because reading moves through the
 * script. Settings for the viewer go into st.system.backlogViewer, where they wait until a page is
 * drawn, while page text and speakers are copied into a string variable named by the script.
 */
#include "system/backlog_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "graphics/loader.h"
#include "script/command_table.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/backlog.h"

namespace talemill {

namespace {

// The text without line feeds (and, for `gettext`, without `\`), two-byte characters whole.
std::string Lineless(std::string_view text, bool dropBackslash) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t len = SjisCharLen(text, i);
    const char c = text[i];
    // Only one-byte characters are tested, because the second byte of a two-byte character can
    // equal `\` (0x5C), as in 表 (0x95 0x5C). A bytewise test would cut such a character in half.
    if (len == 1 && (c == '\n' || (dropBackslash && c == '\\'))) {
      ++i;
      continue;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

void CmdLookbackOn(EngineState& st, const CommandDef& cmd) { SetBacklogRecording(st, cmd.arg != 0); }

void CmdMaxKaisouPage(EngineState& st, const CommandDef&) { SetBacklogPageLimit(st, ReadNumber(st)); }

void CmdLookbackFlush(EngineState& st, const CommandDef&) { BacklogReset(st); }

void CmdLookbackColor(EngineState& st, const CommandDef&) {
  st.system.backlogViewer.colour = ReadColour(st, "lookbackcolorのパラメータは#rrggbbの色指定です。", "エラー");
}

void CmdLookbackButton(EngineState& st, const CommandDef&) {
  BacklogViewerState& v = st.system.backlogViewer;
  // The order is fixed by DrawButtons: older hovered, older plain, newer hovered, newer plain.
  for (size_t i = 0; i < v.buttons.size(); ++i) {
    if (i > 0) ReadComma(st);
    v.buttonTags[i] = ReadString(st);
    LoadSpriteImage(st, v.buttons[i], v.buttonTags[i]);
  }
  // Keeps LoadButtons from loading the pictures again when the viewer opens.
  v.buttonsLoaded = true;
}

void CmdLookbackSp(EngineState& st, const CommandDef&) {
  BacklogViewerState& v = st.system.backlogViewer;
  v.olderSprite = ReadNumber(st);
  ReadComma(st);
  v.newerSprite = ReadNumber(st);
  v.spriteMode = true;
}

void CmdGetLog(EngineState& st, const CommandDef& cmd) {
  // Indexed by cmd.arg, so the messages must keep the order of BacklogRead.
  static constexpr const char* kMessages[] = {"getlogの引数は文字変数です。", "getlogtextの引数は文字変数です。",
                                              "gettaglogの引数は文字変数です。"};
  const int var = ReadStrVarRef(st, kMessages[cmd.arg], "構文エラー");
  ReadComma(st);
  const int n = cmd.arg == kLineless ? ReadOperand(st) : ReadNumber(st);
  switch (cmd.arg) {
    case kPageText: SetStrVar(st, var, BacklogPage(st, n)); break;
    case kLineless: SetStrVar(st, var, Lineless(BacklogPage(st, n), false)); break;
    default: SetStrVar(st, var, BacklogSpeaker(st, n)); break;
  }
}

void CmdGetText(EngineState& st, const CommandDef&) {
  const int var = ReadStrVarRef(st, "gettextの引数は文字変数です。", "構文エラー");
  SetStrVar(st, var, Lineless(BacklogPage(st, 0), true));
}

}  // namespace talemill

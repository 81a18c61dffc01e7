/*
 * Registers the built-in commands and runs one by name. Dispatch tries a pending reset, a user
 * command, a built-in and the voice shortcut in that order, and the first that applies ends the
 * call. ReadPos must already stand past the name, since handlers read their arguments there.
 */
#include "script/dispatch.h"

#include <string>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "core/fatal.h"
#include "script/call_stack.h"
#include "script/command_table.h"
#include "script/debug_trace.h"
#include "script/labels.h"

namespace talemill {

namespace {

// A statement named v…, dv… or mv… that is no command plays the voice file the rest names.
bool VoiceShortcut(EngineState& st, std::string_view name) {
  char kind;
  std::string_view rest;
  if (name.size() >= 2 && (name[0] == 'd' || name[0] == 'm') && name[1] == 'v') {
    kind = name[0];
    rest = name.substr(2);
  } else if (!name.empty() && name[0] == 'v') {
    kind = 'v';
    rest = name.substr(1);
  } else {
    return false;
  }
  // "dv12" gives voice\12.wav, "mv3" gives voice\3.mp3 and "v7" gives voice\7.wav. The name counts
  // as handled even when no callback is set.
  std::string file = "voice\\";
  file += rest;
  file += kind == 'm' ? ".mp3" : ".wav";
  if (st.script.calls.voiceShortcut) st.script.calls.voiceShortcut(st, kind, file);
  return true;
}

}  // namespace

void RegisterCommands(EngineState& st, CommandSpan table) {
  ScriptState& s = st.script;
  for (const CommandDef& def : table) {
    // The execution loop runs a runner without the checks for these.
    if (def.run && (!def.plain || def.defineOnly)) {
      FatalErrorF(st, "起動エラー", "命令%sの登録が正しくありません。", def.name);
    }
    if (!s.commandIndex.Insert(def.name, static_cast<int>(s.commands.size()))) {
      FatalErrorF(st, "起動エラー", "命令%sが二重に登録されています。", def.name);
    }
    // The index stored above is the list size before this append, so both must stay in step.
    s.commands.push_back(def);
  }
}

const CommandDef* FindCommand(const EngineState& st, std::string_view name) {
  int i = st.script.commandIndex.Find(name);
  return i == NameTable::kMissing ? nullptr : &st.script.commands[static_cast<size_t>(i)];
}

void Dispatch(EngineState& st, std::string_view name, uint32_t hash) {
  ScriptState& s = st.script;
  if (IsWorkPending(st, PendingWork::Reset) && st.hooks.softReset) {
    st.hooks.softReset(st);
    return;
  }
  if (s.debug.windowOpen) DebugTraceCommand(st, name);
  if (!name.empty() && name[0] == '_') {
    // "_name" runs the built-in command even when a user command has that name.
    name.remove_prefix(1);
    // The passed hash covered the underscore, so the shortened name needs its own.
    hash = HashName(name);
  } else if (s.userCommandIndex.Count() != 0 && s.userCommandIndex.Find(name, hash) != NameTable::kMissing) {
    // The return position is saved before the jump moves ReadPos.
    PushSubroutine(st, st.ReadPos, FrameKind::UserCommand, "defsub文のせいでスタックが溢れました。");
    GotoLabel(st, name);
    return;
  }
  int i = s.commandIndex.Find(name, hash);
  if (i != NameTable::kMissing) {
    const CommandDef& def = s.commands[static_cast<size_t>(i)];
    // Outside define mode a define-only name falls through to the voice shortcut, then to the
    // fatal error.
    if (!def.defineOnly || s.defineMode) {
      def.handler(st, def);
      return;
    }
  }
  if (VoiceShortcut(st, name)) return;
  // A view need not end in NUL, which %s requires.
  std::string unknown(name);
  FatalErrorF(st, "構文エラー", "不正な命令\"%s\"です。", unknown.c_str());
}

}  // namespace talemill

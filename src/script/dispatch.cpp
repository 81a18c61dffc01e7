#include "script/dispatch.h"

#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "script/command_table.h"

namespace talemill {

void RegisterCommands(EngineState& st, CommandSpan table) {
  ScriptState& s = st.script;
  for (const CommandDef& def : table) {
    if (!s.commandIndex.Insert(def.name, static_cast<int>(s.commands.size()))) {
      FatalErrorF(st, "起動エラー", "命令%sが二重に登録されています。", def.name);
    }
    s.commands.push_back(&def);
  }
}

const CommandDef* FindCommand(const EngineState& st, std::string_view name) {
  int i = st.script.commandIndex.Find(name);
  return i == NameTable::kMissing ? nullptr : st.script.commands[static_cast<size_t>(i)];
}

void Dispatch(EngineState& st, std::string_view name, uint32_t hash) {
  ScriptState& s = st.script;
  int i = s.commandIndex.Find(name, hash);
  if (i != NameTable::kMissing) {
    const CommandDef& def = *s.commands[static_cast<size_t>(i)];
    if (!def.defineOnly || s.defineMode) {
      def.handler(st, def);
      return;
    }
  }
  std::string unknown(name);
  FatalErrorF(st, "構文エラー", "不正な命令\"%s\"です。", unknown.c_str());
}

}  // namespace talemill

#pragma once
// Commands are found through tables from name to handler. Each subsystem offers its table
// through a function in its own `commands.h`; the shell registers them all at start-up.
#include <cstddef>
#include <span>

namespace talemill {

struct EngineState;
struct CommandDef;

// A handler reads its own arguments from ReadPos and leaves ReadPos after them.
using CommandHandler = void (*)(EngineState& st, const CommandDef& cmd);

// A plain command's handler in the form the execution loop runs back to back: its arguments
// begin at `args` (ReadPos is not set), and it returns where reading goes on, within the script
// text. The loop then keeps its reading position in a register from one statement to the next.
// A runner that needs ReadPos (the general readers, an error box) sets it from `args` first.
// Runners run only while the debug window is closed (the loop and the handlers see to it).
using PlainRunner = const char* (*)(EngineState& st, const CommandDef& cmd, const char* args);

struct CommandDef {
  const char* name;        // lower case, as the script writes it
  CommandHandler handler;
  bool defineOnly = false; // accepted only in the *define block
  int arg = 0;             // free for handlers shared by several names
  // Computes only: pumps no message and changes none of what the execution loop checks between
  // statements (the run's flags, the hooks, the user commands, the debug window, the end of the
  // define block), so the next statement can follow at once. False unless a table says so.
  bool plain = false;
  // The same command as a PlainRunner, for the commonest plain commands; `handler` runs it too.
  PlainRunner run = nullptr;
};

using CommandSpan = std::span<const CommandDef>;

// Adds every entry of `table` to the dispatcher. A later table may not reuse a name.
void RegisterCommands(EngineState& st, CommandSpan table);

}  // namespace talemill

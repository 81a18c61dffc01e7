/*
 * Ends a run: the message is formatted, handed to the error hook, then the destroy hook runs and
 * an exception unwinds to the catcher. Two flags in the shell record keep either hook from being
 * entered twice.
 */
#include "core/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/engine_state.h"
#include "core/exit.h"

namespace talemill {

void FatalError(EngineState& st, std::string_view title, std::string_view message) {
  if (st.shell.inFatalError) EndRun(st, kExitFatal);  // an error while reporting one
  st.shell.inFatalError = true;
  if (st.hooks.fatalError) st.hooks.fatalError(st, title, message);
  EndRun(st, kExitFatal);
}

void FatalErrorF(EngineState& st, std::string_view title, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Measures only; it uses up `copy`, leaving `args` for the second pass. A negative result gives
  // an empty message.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 0) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  va_end(args);
  FatalError(st, title, std::string_view(buf.data(), static_cast<size_t>(n > 0 ? n : 0)));
}

void EndRun(EngineState& st, int code) {
  if (st.hooks.destroy && !st.shell.destroyed) {
    // Set before the call, so a destroy hook that ends the run again goes straight to the throw.
    st.shell.destroyed = true;
    st.hooks.destroy(st, code);
  }
  throw EngineExit{code};
}

}  // namespace talemill

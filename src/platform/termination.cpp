#include "platform/platform.h"
#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace talemill::platform {

namespace {

// A signal handler can reach nothing but a flag of this kind; it is the process's one such.
volatile std::sig_atomic_t terminationSignal = 0;

extern "C" void NoteTermination(int signal) { terminationSignal = signal; }

}  // namespace

void InstallTerminationHandlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool TerminationRequested() { return terminationSignal != 0; }

}  // namespace talemill::platform

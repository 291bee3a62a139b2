// The termination-signal flag.
#include "platform/sdl/termination_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t gTerminationRequested = 0;

// It only stores to a volatile sig_atomic_t, which a handler may write while the program is
// interrupted anywhere.
void OnTerminationSignal(int) { gTerminationRequested = 1; }

}  // namespace

void WatchTerminationSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool TakeTerminationRequest() {
  if (gTerminationRequested == 0) return false;
  // Clearing the flag makes several signals between two calls count as one request.
  gTerminationRequested = 0;
  return true;
}

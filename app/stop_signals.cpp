#include "app/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace zd::app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
struct sigaction previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

void onStop(int sig) { stopSignal = sig; }

}  // namespace

StopSignals::StopSignals() {
  stopSignal = 0;
  struct sigaction a = {};
  a.sa_handler = onStop;
  sigemptyset(&a.sa_mask);
  // Back to the default once caught: a second Ctrl+C still ends a game that hangs. Calls it
  // interrupts go on, so a write to the log or the store does not fail on the way out.
  a.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &a, &previous[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int StopSignals::received() { return stopSignal; }

void StopSignals::endByIt() {
  const int sig = stopSignal;
  if (sig == 0) return;
  struct sigaction a = {};
  a.sa_handler = SIG_DFL;
  sigemptyset(&a.sa_mask);
  sigaction(sig, &a, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

}  // namespace zd::app

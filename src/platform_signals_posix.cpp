#include "platform_signals_posix.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace platform::endingsignals {

namespace {

// The handler reads no more than these, written while the signals are held.
const int endingSignals[] = {SIGTERM, SIGHUP, SIGINT};
char temporaryBeingWritten[4096];            // its name, when temporaryInUse is set
volatile std::sig_atomic_t temporaryInUse = 0;
volatile std::sig_atomic_t childAtWork = 0;  // its process id, or 0

sigset_t ending() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : endingSignals) sigaddset(&signals, signal);
  return signals;
}

extern "C" void endOnSignal(int signal) {
  if (temporaryInUse != 0) ::unlink(temporaryBeingWritten);
  if (childAtWork > 0) ::kill(static_cast<pid_t>(childAtWork), SIGKILL);
  // The action is the default again (SA_RESETHAND): the signal, raised once more and let through,
  // ends the program as it would have without the handler, and the exit status tells it.
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
}

}  // namespace

void handle() {
  static bool handled = false;
  if (handled) return;
  handled = true;
  struct sigaction action {};
  action.sa_handler = endOnSignal;
  action.sa_mask = ending();
  action.sa_flags = SA_RESETHAND;
  for (const int signal : endingSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

Held::Held() {
  const sigset_t held = ending();
  ::sigprocmask(SIG_BLOCK, &held, &before);
}

Held::~Held() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }

void rememberTemporary(const std::string& name) {
  if (temporaryInUse == 0 && name.size() < sizeof temporaryBeingWritten) {
    std::memcpy(temporaryBeingWritten, name.c_str(), name.size() + 1);
    temporaryInUse = 1;
  }
}

void forgetTemporary(const std::string& name) {
  if (temporaryInUse != 0 && !name.empty() && name == temporaryBeingWritten) temporaryInUse = 0;
}

void rememberChild(pid_t child) { childAtWork = child; }

void leaveToTheParent() {
  temporaryInUse = 0;
  childAtWork = 0;
  for (const int signal : endingSignals) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == endOnSignal) {
      action.sa_handler = SIG_DFL;
      ::sigaction(signal, &action, nullptr);
    }
  }
  const sigset_t signals = ending();
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace platform::endingsignals
